// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// The day beside the results: the tooltip's lines and picture, and the accessible description.
// The days' rises, culminations and sets are those of a scan of the model at every second.
#include "day_picture.h"
#include "day_tip.h"
#include "example_window.h"
#include "fixed_point.h"
#include "tform1.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QLabel>
#include <QMessageBox>
#include <QToolTip>
#include <QtTest>
#include <memory>

Q_DECLARE_METATYPE(solar::DayPlace)

namespace {

// Lines written with the decimal comma, in the regional decimal separator as the results show
// numbers. A comma followed by a blank ("11:27, 24,06°") is punctuation and stays.
QStringList Lines(std::initializer_list<const char16_t*> lines) {
    const QChar separator = tarvelin::RegionalDecimalSeparator();
    QStringList list;
    for (const char16_t* line : lines) {
        QString text = QString::fromUtf16(line);
        for (qsizetype i = 0; i + 1 < text.size(); ++i)
            if (text[i] == u',' && text[i + 1].isDigit())
                text[i] = separator;
        list.append(text);
    }
    return list;
}

// 2009-11-05 at 50.16 N, 19.01 E on UT+1: rise 06:40:43, culmination 11:27:16 at 24.059
// degrees, set 16:13:46, 34383 seconds up.
QStringList ExampleDay() {
    return Lines({u"Wschód 06:41", u"Górowanie 11:27, 24,06°", u"Zachód 16:14",
                  u"Długość dnia 9 h 33 min"});
}

// The same place at 78.16 N: the culmination at 11:26:35, 3.94 degrees below the horizon.
QStringList ExampleDayAt78North() {
    return Lines({u"Słońce nie wschodzi", u"Górowanie 11:27, -3,94°"});
}

bool IsCurve(QRgb pixel) {
    return qRed(pixel) > 150 && qGreen(pixel) < 100 && qBlue(pixel) < 100;
}

} // namespace

class DayTipTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form;

    DayTip* tip() const { return form->GroupBox3->findChild<DayTip*>(); }
    bool tipShown() const { return tip()->tipWindow() && tip()->tipWindow()->isVisible(); }
    QString tipLines() const {
        return tip()->tipWindow()->findChild<QLabel*>(QStringLiteral("dayTipLines"))->text();
    }

    void askForTip(QWidget* over) {
        const QPoint inside = over->rect().center();
        QHelpEvent help(QEvent::ToolTip, inside, over->mapToGlobal(inside));
        QApplication::sendEvent(over, &help);
    }

    void retype(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

private slots:
    void init() {
        form = std::make_unique<TForm1>();
        QVERIFY(ShowWithExampleDateAndTime(*form));
        QVERIFY(tip());
    }
    void cleanup() {
        form.reset();
    }

    void tipShowsTheDay_data() {
        QTest::addColumn<QString>("over");
        for (const char* name : {"GroupBox3", "Label11", "Label12", "Label8"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    // Over the group, either result or a caption inside the group.
    void tipShowsTheDay() {
        QFETCH(QString, over);
        auto* widget = form->findChild<QWidget*>(over);
        QVERIFY(widget);
        askForTip(widget);
        QVERIFY(tipShown());
        QCOMPARE(tipLines(), ExampleDay().join(u'\n'));
        QCOMPARE(tip()->lines(), ExampleDay());
        QVERIFY(!QToolTip::isVisible());
    }

    // The tooltip as it is painted holds the picture: its curve's colour is on screen.
    void tipShowsThePicture() {
        askForTip(form->Label11);
        QVERIFY(tipShown());
        QWidget* shown = tip()->tipWindow();
        QVERIFY(shown->width() >= tarvelin::DayPictureSize.width());
        QVERIFY(shown->height() > tarvelin::DayPictureSize.height());
        // The picture is drawn at the screen's resolution and shown at its size at 96 dpi.
        auto* picture = shown->findChild<QLabel*>(QStringLiteral("dayTipPicture"));
        const qreal ratio = shown->devicePixelRatioF();
        QCOMPARE(picture->size(), tarvelin::DayPictureSize);
        QCOMPARE(picture->pixmap().devicePixelRatio(), ratio);
        QCOMPARE(picture->pixmap().size(), tarvelin::DayPictureSize * ratio);
        const QImage painted = shown->grab().toImage();
        const QColor curve = tarvelin::DayPictureColorsFor(shown->palette()).curve;
        int curvePixels = 0;
        for (int y = 0; y < painted.height(); ++y)
            for (int x = 0; x < painted.width(); ++x)
                curvePixels += painted.pixelColor(x, y) == curve;
        QVERIFY2(curvePixels > 50, qPrintable(QString::number(curvePixels)));
    }

    // While the tip is up it follows each recalculation, typing included; a failed run keeps
    // the last day.
    void tipFollowsTheResults() {
        askForTip(form->Label12);
        QVERIFY(tipShown());
        retype(form->Edit10, QStringLiteral("78"));
        QVERIFY(tipShown());
        QCOMPARE(tipLines(), ExampleDayAt78North().join(u'\n'));
        QCOMPARE(tip()->lines(), ExampleDayAt78North());

        // An emptied field fails the run: the error box opens, the day stays.
        form->Edit10->setFocus();
        form->Edit10->selectAll();
        QTest::keyClick(form->Edit10, Qt::Key_Backspace);
        QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
        QCOMPARE(tip()->lines(), ExampleDayAt78North());
        if (tipShown())
            QCOMPARE(tipLines(), ExampleDayAt78North().join(u'\n'));
        QApplication::activeModalWidget()->close();
    }

    // The pointer leaving the group takes the tip away; moving from a label into the group
    // around it does not.
    void tipGoesWhenThePointerLeavesTheGroup() {
        QTest::mouseMove(form->Label11);
        askForTip(form->Label11);
        QVERIFY(tipShown());
        QTest::mouseMove(form->GroupBox3, QPoint(4, form->GroupBox3->height() - 4));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(form->Label11, &leave);
        QVERIFY(tipShown());
        QTest::mouseMove(form.get(), QPoint(form->width() - 4, 4));
        QApplication::sendEvent(form->GroupBox3, &leave);
        QVERIFY(!tipShown());
    }

    // Before the first result there is no day, and no tip.
    void noTipBeforeTheFirstResult() {
        TForm1 fresh;
        auto* none = fresh.GroupBox3->findChild<DayTip*>();
        QVERIFY(none);
        QVERIFY(none->lines().isEmpty());
        const QPoint inside = fresh.Label11->rect().center();
        QHelpEvent help(QEvent::ToolTip, inside, fresh.Label11->mapToGlobal(inside));
        QApplication::sendEvent(fresh.Label11, &help);
        QVERIFY(!none->tipWindow() || !none->tipWindow()->isVisible());
    }

    void descriptionFollowsEveryRecalculation_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        // 60.16 N: rise 07:17:16, culmination 11:27:10 at 14.059 degrees, set 15:36:59.
        QTest::newRow("latitude") << "Edit10" << "60"
                                  << Lines({u"Wschód 07:17", u"Górowanie 11:27, 14,06°",
                                            u"Zachód 15:37", u"Długość dnia 8 h 20 min"});
        // 19.99 E: rise 06:36:47, culmination 11:23:21 at 24.060 degrees, set 16:09:51.
        QTest::newRow("longitude") << "Edit13" << "99"
                                   << Lines({u"Wschód 06:37", u"Górowanie 11:23, 24,06°",
                                             u"Zachód 16:10", u"Długość dnia 9 h 33 min"});
    }
    // Set while an assistive technology listens, on both results, after every run.
    void descriptionFollowsEveryRecalculation() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        // As Qt tells it when a screen reader starts listening.
        tip()->accessibilityActiveChanged(true);
        const QString example = ExampleDay().join(u'\n');
        QCOMPARE(form->Label11->accessibleDescription(), example);
        QCOMPARE(form->Label12->accessibleDescription(), example);

        retype(form->findChild<QLineEdit*>(field), text);
        QCOMPARE(form->Label11->accessibleDescription(), lines.join(u'\n'));
        QCOMPARE(form->Label12->accessibleDescription(), lines.join(u'\n'));

        // A failed run keeps the last day.
        form->Edit11->setFocus();
        form->Edit11->selectAll();
        QTest::keyClick(form->Edit11, Qt::Key_Backspace);
        QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
        QCOMPARE(form->Label11->accessibleDescription(), lines.join(u'\n'));
        QApplication::activeModalWidget()->close();

        // Nobody listening: the description is left as it was, and no day is computed.
        tip()->accessibilityActiveChanged(false);
        retype(form->findChild<QLineEdit*>(QStringLiteral("Edit10")), QStringLiteral("50"));
        QCOMPARE(form->Label11->accessibleDescription(), lines.join(u'\n'));
    }

    void pictureMeetsTheHorizonAtRiseAndSet_data() {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<solar::DayPlace>("place");
        QTest::addColumn<QList<int>>("events");
        solar::DayPlace example;
        example.Year = 2009;
        example.Month = 11;
        example.Day = 5;
        example.ZoneHours = 1;
        example.Latitude = 50.16;
        example.Longitude = 19.01;
        solar::DayPlace farEast;
        farEast.Year = 2024;
        farEast.Month = 6;
        farEast.Day = 21;
        farEast.ZoneHours = 1;
        farEast.Latitude = 50.16;
        farEast.Longitude = 179.99;
        for (qreal ratio : {1.0, 1.5, 2.0}) {
            const QByteArray at = QByteArray::number(ratio);
            // Rise 06:40:43, set 16:13:46.
            QTest::newRow("example at " + at) << ratio << example << QList<int>{24043, 58426};
            // Set 09:13:50, rise 16:50:08.
            QTest::newRow("far east at " + at) << ratio << farEast << QList<int>{33230, 60608};
        }
    }
    // The curve crosses the horizon's row of pixels at the rise's and the set's places, and
    // nowhere else.
    void pictureMeetsTheHorizonAtRiseAndSet() {
        QFETCH(qreal, ratio);
        QFETCH(solar::DayPlace, place);
        QFETCH(QList<int>, events);
        tarvelin::DayPictureColors colors;
        colors.background = Qt::white;
        colors.night = Qt::transparent;
        colors.horizon = Qt::black;
        colors.curve = Qt::red;
        colors.moment = Qt::blue;
        const QImage picture = tarvelin::DrawDayPicture(place, solar::ComputeSolarDay(place),
                                                        43200, ratio, colors);
        QCOMPARE(picture.size(), tarvelin::DayPictureSize * ratio);
        QCOMPARE(picture.devicePixelRatio(), ratio);

        const int row = tarvelin::DayPictureHorizonRow(ratio);
        QCOMPARE(picture.pixel(0, row), QColor(Qt::black).rgb());
        QList<int> crossings; // the middle of each run of curve pixels along the row
        for (int x = 0; x < picture.width();) {
            if (!IsCurve(picture.pixel(x, row))) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < picture.width() && IsCurve(picture.pixel(x, row)))
                ++x;
            crossings.append((start + x - 1) / 2);
        }
        QCOMPARE(crossings.size(), events.size());
        for (int i = 0; i < events.size(); ++i) {
            const double expected = tarvelin::DayPicturePoint(events[i], 0).x() * ratio;
            QVERIFY2(std::abs(crossings[i] - expected) <= 2 * ratio,
                     qPrintable(QStringLiteral("crossing %1 at %2, expected %3")
                                    .arg(i)
                                    .arg(crossings[i])
                                    .arg(expected)));
        }

        // The moment is a dot on the curve: noon's altitude in the model.
        const QPointF noon = tarvelin::DayPicturePoint(
                                 43200, solar::AltitudeAtSecond(place, 43200)) *
                             ratio;
        QCOMPARE(picture.pixelColor(noon.toPoint()), QColor(Qt::blue));
    }
};

QTEST_MAIN(DayTipTest)
#include "day_tip_test.moc"
