// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// How fast the main window answers a keystroke: from a key press entering the window system's
// event path to the new altitude in Label11, beside the calculation alone, in one program.
// The window is the real one with the real application object (style, font, icon), on Qt's
// offscreen platform; keys go in through the window system interface with synchronous
// delivery, so the application routes each to the focused field as it would a real one.
#include "application.h"
#include "bench_cases.h"
#include "day_picture.h"
#include "day_text.h"
#include "tform1.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <vector>

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

// The main window as after start-up, at a fixed date and time, the focus in Edit11 with the
// cursor after its text. Keys alternate between typing a digit and deleting it again, so each
// one changes the field and the altitude.
class TypingWindow {
public:
    TypingWindow() {
        form_.FormCreate();
        {
            // As the start sets them: no user's change.
            const QSignalBlocker calendar(form_.MonthCalendar1);
            const QSignalBlocker picker(form_.DateTimePicker1);
            form_.MonthCalendar1->setSelectedDate(QDate(2009, 11, 5));
            form_.DateTimePicker1->setTime(QTime(12, 0));
        }
        form_.show();
        form_.activateWindow();
        ready_ = QTest::qWaitForWindowActive(&form_);
        form_.Edit11->setFocus(Qt::MouseFocusReason);
        form_.Edit11->end(false);
        ready_ = ready_ && QApplication::focusWidget() == form_.Edit11;
    }

    // Whether the window is shown, active, and its focus is in Edit11.
    bool ready() const { return ready_; }
    QWidget& widget() { return form_; }
    QWindow* window() const { return form_.windowHandle(); }
    QString altitude() const { return form_.Label11->text(); }

    // The next key: a digit after the field's text, then Backspace, and so on.
    Qt::Key nextKey() { return (typed_ = !typed_) ? Qt::Key_7 : Qt::Key_Backspace; }

    // Lets the window handle what is left over (posted events, a due repaint) before the next
    // key, so that each key finds it idle.
    static void settle() { QCoreApplication::processEvents(); }

private:
    TForm1 form_;
    bool ready_ = false;
    bool typed_ = false;
};

// The text a key types, as QTest gives it.
QString KeyText(Qt::Key key) {
    const char ascii = QTest::keyToAscii(key);
    return ascii ? QString(QChar::fromLatin1(ascii)) : QString();
}

double Microseconds(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// The value below which the given share of the samples lie (nearest rank).
double Percentile(std::vector<double> samples, double share) {
    const auto rank =
        static_cast<std::size_t>(std::ceil(share * static_cast<double>(samples.size())) - 1);
    const auto nth =
        samples.begin() + static_cast<std::ptrdiff_t>(std::min(rank, samples.size() - 1));
    std::nth_element(samples.begin(), nth, samples.end());
    return *nth;
}

void ReportPercentiles(benchmark::State& state, const std::vector<double>& samples) {
    if (samples.empty())
        return;
    state.counters["p50_us"] = Percentile(samples, 0.50);
    state.counters["p90_us"] = Percentile(samples, 0.90);
    state.counters["p99_us"] = Percentile(samples, 0.99);
    state.counters["max_us"] = *std::max_element(samples.begin(), samples.end());
}

// Times one timed step per key; fails the run unless every key changed the altitude.
template <typename Timed, typename Untimed>
void RunKeys(benchmark::State& state, Timed timed, Untimed untimed) {
    TypingWindow typing;
    if (!typing.ready()) {
        state.SkipWithError("the window did not become active with the focus in Edit11");
        return;
    }
    std::vector<double> samples;
    samples.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        const Qt::Key key = typing.nextKey();
        const QString before = typing.altitude();
        const Clock::time_point start = Clock::now();
        timed(typing.window(), key);
        const Clock::duration took = Clock::now() - start;
        if (typing.altitude() == before) {
            state.SkipWithError("a key left Label11 unchanged");
            break;
        }
        untimed(typing.window(), key);
        TypingWindow::settle();
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        samples.push_back(Microseconds(took));
    }
    ReportPercentiles(state, samples);
}

// The press alone, delivered synchronously: when it returns, the field holds its new text, the
// recalculation has run and Label11 shows the new altitude. The release and the events the
// press posted (repaints) follow untimed.
void BM_KeyPressToLabel(benchmark::State& state) {
    RunKeys(
        state,
        [](QWindow* window, Qt::Key key) {
            // What QTest::keyPress does, less its processing of posted events afterwards.
            qt_handleKeyEvent(window, QEvent::KeyPress, key, Qt::NoModifier, KeyText(key));
        },
        [](QWindow* window, Qt::Key key) { QTest::keyRelease(window, key); });
    state.SetLabel("key press in Edit11 to the new text of Label11");
}

// The whole keystroke as QTest::keyClick makes it: press and release, each followed by the
// events it posted, the repaint included whenever one falls due.
void BM_Keystroke(benchmark::State& state) {
    RunKeys(
        state, [](QWindow* window, Qt::Key key) { QTest::keyClick(window, key); },
        [](QWindow*, Qt::Key) {});
    state.SetLabel("press and release, with the events they post");
}

// The picture of the day in the results' tooltip, drawn when the tooltip is shown and at each
// recalculation while it is up, at the device pixel ratio given (the argument, in hundredths).
void BM_DayPicture(benchmark::State& state) {
    const qreal ratio = static_cast<qreal>(state.range(0)) / 100;
    const tarvelin::DayPictureColors colors = tarvelin::DayPictureColorsFor(QPalette());
    RunOverCases(
        state,
        [ratio, &colors](const BenchCase& c) {
            const solar::DayPlace place = tarvelin::DayPlaceOf(c.inputs);
            return tarvelin::DrawDayPicture(place, solar::ComputeSolarDay(place),
                                            tarvelin::MomentOf(c.inputs), ratio, colors);
        },
        "solar::ComputeSolarDay and tarvelin::DrawDayPicture");
}

// The yardstick for a keystroke to the pixels: a bare line edit where Edit11 lies, echoing its
// text into a bold label where Label11 lies, in a window of the main window's size with the same
// application (style, font), and nothing else.
class BareEditWindow {
public:
    BareEditWindow() {
        window_.setFixedSize(458, 266);
        edit_->setGeometry(104, 64, 33, 21);
        label_->setGeometry(16 + 80, 184 + 24, 24, 13);
        label_->setAlignment(Qt::AlignRight);
        QFont bold = label_->font();
        bold.setBold(true);
        label_->setFont(bold);
        edit_->setFont(bold);
        QObject::connect(edit_, &QLineEdit::textChanged, label_, &QLabel::setText);
        window_.show();
        window_.activateWindow();
        ready_ = QTest::qWaitForWindowActive(&window_);
        edit_->setFocus(Qt::MouseFocusReason);
        edit_->end(false);
        ready_ = ready_ && QApplication::focusWidget() == edit_;
    }

    bool ready() const { return ready_; }
    QWidget& widget() { return window_; }
    QWindow* window() const { return window_.windowHandle(); }
    QString shown() const { return label_->text(); }
    Qt::Key nextKey() { return (typed_ = !typed_) ? Qt::Key_7 : Qt::Key_Backspace; }

private:
    QWidget window_;
    QLineEdit* edit_ = new QLineEdit(QStringLiteral("16"), &window_);
    QLabel* label_ = new QLabel(QStringLiteral("16"), &window_);
    bool ready_ = false;
    bool typed_ = false;
};

// Makes the window the active one, untimed, so that the next key goes to its field.
bool Activate(QWidget& window) {
    if (QApplication::activeWindow() != &window) {
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
    }
    TypingWindow::settle();
    return true;
}

// One keystroke to the pixels, timed: press and release, each followed by the events it posted,
// the repaint among them.
template <typename Window> double TimedKeystroke(Window& typing) {
    const Qt::Key key = typing.nextKey();
    const Clock::time_point start = Clock::now();
    QTest::keyClick(typing.window(), key);
    return Microseconds(Clock::now() - start);
}

// The main window's keystroke side by side with the bare edit's, key for key in turns (ABBA),
// each window made active untimed before its key: the medians and their ratio.
void BM_KeyToPixelsBesideBareEdit(benchmark::State& state) {
    TypingWindow form;
    BareEditWindow bare;
    if (!form.ready() || !bare.ready()) {
        state.SkipWithError("a window did not become active with the focus in its field");
        return;
    }
    std::vector<double> formKeys, bareKeys;
    bool formFirst = true;
    for (auto _ : state) {
        double formTook = 0, bareTook = 0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool toForm = (turn == 0) == formFirst;
            if (!Activate(toForm ? form.widget() : bare.widget())) {
                state.SkipWithError("a window did not become active");
                return;
            }
            const QString before = toForm ? form.altitude() : bare.shown();
            (toForm ? formTook : bareTook) = toForm ? TimedKeystroke(form) : TimedKeystroke(bare);
            if ((toForm ? form.altitude() : bare.shown()) == before) {
                state.SkipWithError("a key left the label unchanged");
                return;
            }
        }
        formFirst = !formFirst;
        state.SetIterationTime(formTook / 1e6);
        formKeys.push_back(formTook);
        bareKeys.push_back(bareTook);
    }
    if (formKeys.empty())
        return;
    const double formMedian = Percentile(formKeys, 0.5);
    const double bareMedian = Percentile(bareKeys, 0.5);
    state.counters["window_p50_us"] = formMedian;
    state.counters["bare_edit_p50_us"] = bareMedian;
    state.counters["ratio"] = formMedian / bareMedian;
    state.SetLabel("keystroke to the pixels in Edit11, against a bare edit echoing into a label");
}

BENCHMARK(BM_SolarPosition);
BENCHMARK(BM_DayPicture)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyPressToLabel)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Keystroke)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyToPixelsBesideBareEdit)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(120);

} // namespace
} // namespace bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The same platform wherever it runs: no display, no accessibility bridge.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    bench::AddBuildContext();
    benchmark::AddCustomContext("qt", qVersion());
    benchmark::AddCustomContext("qt_platform", QGuiApplication::platformName().toStdString());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
