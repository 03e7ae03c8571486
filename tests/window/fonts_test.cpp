// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// The faces the window is drawn in, whatever fonts the system has: every face a control asks for
// is drawn in that family and style, never in a stand-in; Liberation Sans is drawn from the faces
// the program carries, even where the system has a Liberation Sans of its own; and the time
// picker shows its widest time whole. The check of the installed package runs this program in a
// fresh system too.
#include "application.h"
#include "example_window.h"
#include "tform1.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QRawFont>
#include <QResource>
#include <QTableView>
#include <QtEndian>
#include <QtTest>
#include <map>
#include <memory>

namespace {

// The face a font asks for, named as font files name their styles.
QString FaceName(const QFont& font) {
    QString style = font.bold() ? QStringLiteral("Bold") : QString();
    if (font.italic())
        style += style.isEmpty() ? QStringLiteral("Italic") : QStringLiteral(" Italic");
    return style.isEmpty() ? QStringLiteral("Regular") : style;
}

struct AskedFace {
    QFont font;
    QStringList askedBy;
};

// Every face the window's controls ask for, with the controls that ask for it: each widget's own
// font, and the fonts the calendar's cells are drawn in (its day names take a face of their own).
std::map<QString, AskedFace> FacesAskedFor(const TForm1& form) {
    std::map<QString, AskedFace> faces;
    const auto note = [&faces](const QFont& font, const QString& who) {
        AskedFace& face = faces[font.family() + u' ' + FaceName(font)];
        face.font = font;
        if (!face.askedBy.contains(who))
            face.askedBy.append(who);
    };
    QList<const QWidget*> widgets{&form};
    for (const QWidget* widget : form.findChildren<QWidget*>())
        widgets.append(widget);
    for (const QWidget* widget : widgets)
        note(widget->font(), widget->objectName().isEmpty() ? widget->metaObject()->className()
                                                            : widget->objectName());
    const auto* view = form.MonthCalendar1->findChild<QTableView*>();
    const QAbstractItemModel* cells = view->model();
    for (int row = 0; row < cells->rowCount(); ++row)
        for (int column = 0; column < cells->columnCount(); ++column) {
            // As the view's delegate draws the cell: the cell's font over the view's.
            const QFont font =
                cells->index(row, column).data(Qt::FontRole).value<QFont>().resolve(view->font());
            note(font, row == 0 ? QStringLiteral("MonthCalendar1's day names")
                                : QStringLiteral("MonthCalendar1's days"));
        }
    return faces;
}

// A face's revision and checksum, from its 'head' table: they tell one font file from another of
// the same family and style.
QString Identity(const QRawFont& face) {
    const QByteArray head = face.fontTable("head");
    if (head.size() < 12)
        return QStringLiteral("a face without a head table");
    const auto field = [&head](int offset) {
        return qFromBigEndian<quint32>(head.constData() + offset);
    };
    return QStringLiteral("%1 %2, revision %3, checksum %4")
        .arg(face.familyName(), face.styleName())
        .arg(field(4) / 65536.0, 0, 'f', 3)
        .arg(field(8), 8, 16, QLatin1Char('0'));
}

} // namespace

class FontsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form;

private slots:
    void initTestCase();
    void cleanupTestCase();

    void askedFaceIsDrawn_data();
    void askedFaceIsDrawn();
    void carriedFaceIsDrawn_data();
    void carriedFaceIsDrawn();
    void pickerTimeFits();
};

void FontsTest::initTestCase() {
    form = std::make_unique<TForm1>();
    QVERIFY(ShowWithExampleDateAndTime(*form));
}

void FontsTest::cleanupTestCase() {
    form.reset();
}

void FontsTest::askedFaceIsDrawn_data() {
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QStringList>("askedBy");
    for (const auto& [name, face] : FacesAskedFor(*form))
        QTest::newRow(qPrintable(name)) << face.font << face.askedBy;
}

// The face the font engine draws with is the one asked for, by its own family and style names:
// where a family is missing Qt draws in another one, and where a style is missing it slants or
// thickens the regular face.
void FontsTest::askedFaceIsDrawn() {
    QFETCH(QFont, font);
    QFETCH(QStringList, askedBy);
    const QRawFont drawn = QRawFont::fromFont(font);
    const QString asked = font.family() + u' ' + FaceName(font);
    const QString got = drawn.familyName() + u' ' + drawn.styleName();
    QVERIFY2(got == asked, qPrintable(QStringLiteral("%1, asked for by %2, is drawn in %3")
                                          .arg(asked, askedBy.join(QStringLiteral(", ")), got)));
}

void FontsTest::carriedFaceIsDrawn_data() {
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("file");

    QTest::newRow("regular") << false << ":/fonts/LiberationSans-Regular.ttf";
    QTest::newRow("bold") << true << ":/fonts/LiberationSans-Bold.ttf";
}

// The application's font, and its bold, are drawn from the very files the program carries.
void FontsTest::carriedFaceIsDrawn() {
    QFETCH(bool, bold);
    QFETCH(QString, file);
    QFont font = QApplication::font();
    font.setBold(bold);
    const QRawFont carried(QResource(file).uncompressedData(), font.pixelSize());
    QVERIFY2(carried.isValid(), qPrintable(file));
    QCOMPARE(Identity(QRawFont::fromFont(font)), Identity(carried));
}

// The widest text the picker can show, in its own display format and face, fits its text field.
void FontsTest::pickerTimeFits() {
    TimePicker* picker = form->DateTimePicker1;
    const QFontMetrics metrics(picker->font());
    QTime widest;
    int widestAdvance = -1;
    for (int second = 0; second < 24 * 60 * 60; ++second) {
        const QTime time = QTime(0, 0).addSecs(second);
        const int advance =
            metrics.horizontalAdvance(picker->locale().toString(time, picker->displayFormat()));
        if (advance > widestAdvance) {
            widest = time;
            widestAdvance = advance;
        }
    }
    picker->setTime(widest);
    const auto* text = picker->findChild<QLineEdit*>();
    const int margins = 4; // the line edit's own, left and right
    QVERIFY2(metrics.horizontalAdvance(text->text()) + margins <= text->width(),
             qPrintable(QStringLiteral("%1 is %2 px wide as drawn for %3 %4; the field has %5 px")
                            .arg(text->text())
                            .arg(metrics.horizontalAdvance(text->text()))
                            .arg(picker->font().family(), FaceName(picker->font()))
                            .arg(text->width() - margins)));
}

int main(int argc, char** argv) {
    Application app(argc, argv);
    FontsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "fonts_test.moc"
