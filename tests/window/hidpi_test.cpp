// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// The main window at a scale factor of 2 (run with QT_SCALE_FACTOR=2): the same layout in twice
// the device pixels, every control drawn at the device's resolution rather than drawn at one
// and blown up, and each size of the window icon taken from its image of twice the size.
#include "application.h"
#include "example_window.h"
#include "tform1.h"

#include <QScreen>
#include <QtTest>
#include <algorithm>
#include <memory>

namespace {

constexpr qreal Scale = 2;

// Pictures are compared premultiplied, where every fully transparent pixel is the same.
QImage Premultiplied(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

int Difference(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
}

// The largest difference between two pictures of the same size, pixel by pixel.
int LargestDifference(const QImage& first, const QImage& second) {
    const QImage a = Premultiplied(first);
    const QImage b = Premultiplied(second);
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            largest = std::max(largest, Difference(a.pixel(x, y), b.pixel(x, y)));
    return largest;
}

// True when every aligned 2 x 2 block is of one colour: a picture drawn at half the resolution
// and doubled pixel by pixel.
bool PixelDoubled(const QImage& picture) {
    const QImage image = Premultiplied(picture);
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb corner = image.pixel(x, y);
            if (image.pixel(x + 1, y) != corner || image.pixel(x, y + 1) != corner ||
                image.pixel(x + 1, y + 1) != corner)
                return false;
        }
    return true;
}

// The largest colour step between neighbouring pixels: a picture blown up smoothly from half
// the resolution has its edges spread over two pixels, so its steps are about half as high.
int SharpestStep(const QImage& picture) {
    const QImage image = Premultiplied(picture);
    int sharpest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb here = image.pixel(x, y);
            if (x + 1 < image.width())
                sharpest = std::max(sharpest, Difference(here, image.pixel(x + 1, y)));
            if (y + 1 < image.height())
                sharpest = std::max(sharpest, Difference(here, image.pixel(x, y + 1)));
        }
    return sharpest;
}

// The box around every pixel that differs clearly from the top left one, the background.
QRect Ink(const QImage& picture) {
    const QImage image = Premultiplied(picture);
    const QRgb background = image.pixel(0, 0);
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Difference(image.pixel(x, y), background) > 32)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The widget as it is drawn at one device pixel per logical pixel.
QImage RenderedAtScale1(QWidget* widget) {
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1);
    image.fill(Qt::transparent);
    widget->render(&image, {}, {},
                   QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
    return image;
}

} // namespace

class HighDpiTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form;

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowInDevicePixels();
    void drawnAtDeviceResolution_data();
    void drawnAtDeviceResolution();
    void iconFromLargerImage_data();
    void iconFromLargerImage();
};

void HighDpiTest::initTestCase() {
    QVERIFY2(qFuzzyCompare(qApp->devicePixelRatio(), Scale), "run with QT_SCALE_FACTOR=2");
}

void HighDpiTest::init() {
    form = std::make_unique<TForm1>();
    QVERIFY(ShowWithExampleDateAndTime(*form));
    QVERIFY(form->Label11->text() != QStringLiteral("0")); // the window opens with numbers
}

void HighDpiTest::cleanup() {
    form.reset();
}

void HighDpiTest::windowInDevicePixels() {
    // The layout keeps its logical sizes; the window has twice as many pixels each way.
    QCOMPARE(form->size(), QSize(458, 266));
    QCOMPARE(form->devicePixelRatio(), Scale);
    QCOMPARE(form->windowHandle()->devicePixelRatio(), Scale);
    const QPixmap grab = form->grab();
    QCOMPARE(grab.devicePixelRatio(), Scale);
    QCOMPARE(grab.size(), QSize(916, 532));
    // What the window system gets: the window's own backing store, in device pixels.
    const QPixmap shown = form->screen()->grabWindow(form->winId());
    QCOMPARE(shown.size() * shown.devicePixelRatio(), QSizeF(916, 532));
}

void HighDpiTest::drawnAtDeviceResolution_data() {
    QTest::addColumn<QString>("control");

    // Text in the default font, bold, in the 13-pixel minute mark, in a group box title; the
    // spin arrows, the picker, the calendar and the check box.
    for (const char* name : {"Label23", "Label11", "Label17", "Label26", "GroupBox2", "Edit10",
                             "UpDown3", "DateTimePicker1", "CheckBox1", "MonthCalendar1"})
        QTest::newRow(name) << name;
}

void HighDpiTest::drawnAtDeviceResolution() {
    QFETCH(QString, control);

    auto* widget = form->findChild<QWidget*>(control);
    QVERIFY(widget);
    const QImage sharp = widget->grab().toImage();
    const QImage plain = RenderedAtScale1(widget);
    QCOMPARE(sharp.devicePixelRatio(), Scale);
    QCOMPARE(sharp.size(), widget->size() * 2);

    QVERIFY2(!PixelDoubled(sharp), "drawn at the logical resolution and doubled");
    QVERIFY2(SharpestStep(sharp) * 4 >= SharpestStep(plain) * 3,
             qPrintable(QStringLiteral("edges step by at most %1, against %2 at scale 1")
                            .arg(SharpestStep(sharp))
                            .arg(SharpestStep(plain))));
    // In proportion: what is drawn covers twice the extent, within a device pixel or two.
    const QRect ink = Ink(sharp);
    const QRect doubled(Ink(plain).topLeft() * 2, Ink(plain).size() * 2);
    QVERIFY(!ink.isEmpty());
    const int slack = 2;
    QVERIFY2(std::abs(ink.left() - doubled.left()) <= slack &&
                 std::abs(ink.top() - doubled.top()) <= slack &&
                 std::abs(ink.right() - doubled.right()) <= slack &&
                 std::abs(ink.bottom() - doubled.bottom()) <= slack,
             qPrintable(QStringLiteral("drawn over %1,%2 %3x%4 instead of %5,%6 %7x%8")
                            .arg(ink.x())
                            .arg(ink.y())
                            .arg(ink.width())
                            .arg(ink.height())
                            .arg(doubled.x())
                            .arg(doubled.y())
                            .arg(doubled.width())
                            .arg(doubled.height())));
}

void HighDpiTest::iconFromLargerImage_data() {
    QTest::addColumn<int>("logical");
    QTest::addColumn<QString>("art");
    QTest::newRow("title bar, 16") << 16 << QStringLiteral(":/icons/sun-32.png");
    QTest::newRow("task switcher, 32") << 32 << QStringLiteral(":/icons/sun-64.png");
    QTest::newRow("large, 48") << 48 << QStringLiteral(":/icons/sun-96.png");
}

void HighDpiTest::iconFromLargerImage() {
    // Each size of the icon takes twice as many device pixels: the image drawn at that size,
    // not a smaller one blown up.
    QFETCH(int, logical);
    QFETCH(QString, art);
    const QPixmap icon = QApplication::windowIcon().pixmap(QSize(logical, logical));
    QCOMPARE(icon.devicePixelRatio(), Scale);
    QCOMPARE(icon.size(), QSize(2 * logical, 2 * logical));
    QImage image(art);
    image.setDevicePixelRatio(Scale);
    QCOMPARE(LargestDifference(icon.toImage(), image), 0);
}

int main(int argc, char** argv) {
    Application app(argc, argv);
    HighDpiTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "hidpi_test.moc"
