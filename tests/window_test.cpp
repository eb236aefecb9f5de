// SPDX-License-Identifier: MIT
#include <QAccessible>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <limits>
#include <map>
#include <vector>

#include "mainwindow/Unit1.h"
#include "mainwindow/program.h"
#include "support/message_boxes.h"
#include "support/patience.h"

using quwei::testing_support::MessageBoxes;

namespace {

// Checks one shown window from the outside: what the window system knows of it, where its controls
// sit, what they say, how focus moves and what a click does to the fields. initTestCase builds
// Form1 once and the slots share it, so texts, focus and tooltips left by one are still there for
// the next. The click tests work by name: TypeInto clears the fields and enters the "EditN=text"
// inputs of a data row, Click presses the button and collects the message boxes, and FieldTexts
// reads the fields back for comparison.
QString XProperty(QWidget* window, const char* property)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window->winId()), QString::fromLatin1(property)});
    // If xprop cannot be started the output is empty, and the checks made on it fail.
    xprop.waitForFinished();
    return QString::fromUtf8(xprop.readAllStandardOutput());
}

// Wayland lets no program place its windows, and has no X properties to read.
bool OnWayland() { return QGuiApplication::platformName() == QLatin1String("wayland"); }

} // namespace

// QtTest runs the private slots in the order they are declared. A slot with a twin ending in _data
// runs once for each row that the twin adds, and the twin is called just before it.
class WindowTest : public QObject {
    Q_OBJECT

private:
    vcl::TApplication application_;

    // Each edit field with its name, Edit1 to Edit10.
    std::vector<std::pair<vcl::TEdit*, QString>> AllEdits() const
    {
        // The name comes from the size before the pair is added, so the first edit gets 0 + 1,
        // Edit1. The names are therefore right only while Form1->Edits() lists the fields in
        // number order.
        std::vector<std::pair<vcl::TEdit*, QString>> edits;
        for (vcl::TEdit* edit : Form1->Edits())
            edits.emplace_back(edit, QStringLiteral("Edit%1").arg(edits.size() + 1));
        return edits;
    }

    // Gives null for an unknown name, which TypeInto checks before using the field.
    vcl::TEdit* EditNamed(const QString& name) const
    {
        for (const auto& [edit, editName] : AllEdits()) {
            if (name == editName)
                return edit;
        }
        return nullptr;
    }

    // An unknown name makes at() throw std::out_of_range, unlike EditNamed, which gives null. The
    // map is built on each call because the buttons exist only after CreateProgram.
    vcl::TButton* ButtonNamed(const QString& name) const
    {
        const std::map<QString, vcl::TButton*> buttons{
            {"Button1", Form1->Button1}, {"Button2", Form1->Button2}, {"Button3", Form1->Button3},
            {"Button4", Form1->Button4}, {"Button5", Form1->Button5}, {"Button6", Form1->Button6}};
        return buttons.at(name);
    }

    // Clears every field, then types each "EditN=text" into its field.
    void TypeInto(const QStringList& inputs) const
    {
        // The fields still hold what the last row left, and both ways of entering text below add
        // to a field rather than replace its content. For the same reason, two inputs for one
        // field would be joined.
        for (const auto& [edit, name] : AllEdits())
            edit->clear();
        for (const QString& input : inputs) {
            // Only the first "=" divides name from text: section 0 to 0 is the name, and
            // everything from section 1 on is the text, further "=" signs included.
            const QString name = input.section(QLatin1Char('='), 0, 0);
            vcl::TEdit* edit = EditNamed(name);
            QVERIFY2(edit, qPrintable(name));
            edit->setFocus();
            const QString text = input.section(QLatin1Char('='), 1);
            // Long texts arrive as a paste would; short ones one key event per character, as typed.
            // On Wayland all arrive as pastes: a headless compositor has no keyboard, and Qt 6.4's
            // Wayland input method then fails on a key event sent from inside.
            if (text.size() > 64 || OnWayland()) {
                edit->insert(text);
                continue;
            }
            // Goes by code point and not by QChar: 😀 takes two UTF-16 units, and half of it in a
            // key event would be no character. The key code can stay unknown because the event
            // carries the text.
            for (char32_t character : text.toUcs4())
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString::fromUcs4(&character, 1),
                                    Qt::NoModifier);
        }
    }

    // Clicks a button and gives back the message boxes it showed.
    std::vector<MessageBoxes::Seen> Click(const QString& button) const
    {
        // Has to exist before the click, because mouseClick returns only when the button's handler
        // is done, and by then a modal box has come and gone.
        MessageBoxes boxes;
        QTest::mouseClick(ButtonNamed(button), Qt::LeftButton);
        return boxes.seen;
    }

    // Uses the same "EditN=text" form as the inputs, in the order of AllEdits, so that two lists
    // can be compared whole and a difference names its field.
    QStringList FieldTexts() const
    {
        QStringList texts;
        for (const auto& [edit, name] : AllEdits())
            texts << QStringLiteral("%1=%2").arg(name, edit->text());
        return texts;
    }

private slots:
    void initTestCase()
    {
        // The global points at a member of this object, so it is valid for as long as the test
        // runs.
        vcl::Application = &application_;
        CreateProgram();
        // Looked at before any slot has typed something; later on, empty fields would say nothing
        // about how the program starts.
        for (const auto& [edit, name] : AllEdits())
            QVERIFY2(edit->text().isEmpty(), qPrintable(name));
        Form1->show();
        QVERIFY2(quwei::testing_support::Exposed(Form1), "the window was never exposed");
    }

    void runsAsANativeWindowOfThePlatformAsked()
    {
        // With QT_QPA_PLATFORM unset this compares with an empty string and fails, so the variable
        // must be given for a run.
        QCOMPARE(QGuiApplication::platformName(), qEnvironmentVariable("QT_QPA_PLATFORM"));
        // The first handle is Qt's QWindow and the second the platform plugin's window behind it;
        // both exist only once the native window has been created.
        QVERIFY(Form1->windowHandle() && Form1->windowHandle()->handle());
        QVERIFY(Form1->isVisible());
    }

    void opensCentredAndOneThirdDown()
    {
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        // Both points fit an outer size of 305 by 417, with half of the free width to the left and
        // a third of the free height above. On 1024 by 768 that is (1024 - 305) / 2 = 359 and (768
        // - 417) / 3 = 117; on 800 by 600 it is 495 / 2 = 247 and 183 / 3 = 61, with fractions
        // dropped.
        const std::map<std::pair<int, int>, QPoint> expected{
            {{1024, 768}, QPoint(359, 117)},
            {{800, 600}, QPoint(247, 61)},
        };
        const auto place = expected.find({screen.width(), screen.height()});
        QVERIFY2(place != expected.end(), "run on a screen of 1024 x 768 or 800 x 600");
        // The outer corner, frame included: under a window manager the frame becomes known, and the
        // window moves by it, only a little after the window is shown.
        QTRY_COMPARE_WITH_TIMEOUT(Form1->frameGeometry().topLeft(), place->second, quwei::testing_support::kPatienceMs);
        QCOMPARE(Form1->size(), QSize(297, 383));
        // The panel covers the whole inside of the window, so positions in the panel are also
        // positions in the window.
        QCOMPARE(Form1->Panel1->geometry(), QRect(0, 0, 297, 383));
    }

    void keepsItsSizeWhenAResizeIsAsked()
    {
        // setGeometry below also asks for the corner 0,0, so the position is kept here and put
        // back afterwards.
        const QPoint place = Form1->pos();
        Form1->resize(600, 500);
        Form1->setGeometry(0, 0, 100, 100);
        // A refused resize sends no event to wait for: a pause lets one that got through arrive.
        QTest::qWait(50);
        QCOMPARE(Form1->size(), QSize(297, 383));
        Form1->move(place);
        // The window manager is told the same, so that dragging the frame cannot change it.
        const QString hints = XProperty(Form1, "WM_NORMAL_HINTS");
        QVERIFY2(hints.contains(QLatin1String("minimum size: 297 by 383")), qPrintable(hints));
        QVERIFY2(hints.contains(QLatin1String("maximum size: 297 by 383")), qPrintable(hints));
    }

    void hasTheCaptionAloneAsItsName()
    {
        const QString caption = QStringLiteral("汉字内码－区位码查看器");
        QCOMPARE(Form1->windowTitle(), caption);
        QCOMPARE(Form1->windowHandle()->title(), caption);
        QVERIFY(!Form1->windowIcon().isNull());
        // value(0) gives an invalid size instead of reading past the end when the icon has no
        // sizes, and the comparison then fails.
        QCOMPARE(Form1->windowIcon().availableSizes().value(0), QSize(32, 32));
        if (OnWayland())
            return;
        // Qt can add the application's display name to a title on its way to the window system, so
        // its own titles above are not enough. xprop ends its line with a newline, which trimmed()
        // removes.
        QCOMPARE(XProperty(Form1, "_NET_WM_NAME").trimmed(),
                 QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"%1\"").arg(caption));
    }

    // Bounds are x, y, width and height within the parent, not the window. Edit1 at 46,20 in
    // GroupBox1, itself at 15,8 in Panel1, stands at 61,28 in the window.
    void controlsSitWhereTheyWereDesigned_data()
    {
        QTest::addColumn<QWidget*>("control");
        QTest::addColumn<QWidget*>("parent");
        QTest::addColumn<QRect>("bounds");
        // A value streamed into a row must have exactly the type of its column. The parameters
        // turn each TLabel*, TEdit* or TButton* into the QWidget* that the columns declare.
        const auto row = [](const char* name, QWidget* control, QWidget* parent, QRect bounds) {
            QTest::newRow(name) << control << parent << bounds;
        };
        TForm1* f = Form1;
        row("GroupBox1", f->GroupBox1, f->Panel1, {15, 8, 129, 97});
        row("Label1", f->Label1, f->GroupBox1, {8, 24, 45, 13});
        row("Label2", f->Label2, f->GroupBox1, {8, 48, 42, 13});
        row("Edit1", f->Edit1, f->GroupBox1, {46, 20, 73, 21});
        row("Edit2", f->Edit2, f->GroupBox1, {46, 43, 73, 21});
        row("Button1", f->Button1, f->GroupBox1, {10, 70, 109, 21});
        row("GroupBox2", f->GroupBox2, f->Panel1, {159, 8, 129, 97});
        row("Label3", f->Label3, f->GroupBox2, {8, 24, 45, 13});
        row("Label4", f->Label4, f->GroupBox2, {8, 48, 42, 13});
        // The numbers do not follow the layout here: Edit4 is the upper field, at y 20, and Edit3
        // the lower, at y 43. GroupBox4 likewise has Edit7 above Edit5.
        row("Edit4", f->Edit4, f->GroupBox2, {46, 20, 73, 21});
        row("Edit3", f->Edit3, f->GroupBox2, {46, 43, 73, 21});
        row("Button2", f->Button2, f->GroupBox2, {10, 70, 109, 21});
        row("GroupBox3", f->GroupBox3, f->Panel1, {16, 112, 129, 97});
        row("Label5", f->Label5, f->GroupBox3, {8, 38, 45, 13});
        row("Edit6", f->Edit6, f->GroupBox3, {46, 34, 73, 21});
        row("Button3", f->Button3, f->GroupBox3, {10, 70, 109, 21});
        row("GroupBox4", f->GroupBox4, f->Panel1, {160, 112, 129, 97});
        row("Label6", f->Label6, f->GroupBox4, {8, 24, 45, 13});
        row("Label7", f->Label7, f->GroupBox4, {8, 48, 42, 13});
        row("Edit7", f->Edit7, f->GroupBox4, {46, 20, 73, 21});
        row("Edit5", f->Edit5, f->GroupBox4, {46, 43, 73, 21});
        row("Button4", f->Button4, f->GroupBox4, {5, 70, 55, 21});
        // One pixel higher than Button4 beside it, 69 against 70; the table holds the two to that
        // difference.
        row("Button6", f->Button6, f->GroupBox4, {69, 69, 55, 21});
        row("GroupBox5", f->GroupBox5, f->Panel1, {16, 216, 273, 97});
        row("Edit8", f->Edit8, f->GroupBox5, {43, 34, 35, 21});
        row("Edit9", f->Edit9, f->GroupBox5, {119, 34, 35, 21});
        row("Edit10", f->Edit10, f->GroupBox5, {195, 34, 35, 21});
        row("Button5", f->Button5, f->GroupBox5, {82, 65, 109, 21});
        row("Label8", f->Label8, f->Panel1, {107, 335, 82, 13});
        row("Label9", f->Label9, f->Panel1, {115, 351, 63, 13});
        row("Panel1", f->Panel1, f, {0, 0, 297, 383});
    }

    void controlsSitWhereTheyWereDesigned()
    {
        QFETCH(QWidget*, control);
        QFETCH(QWidget*, parent);
        QFETCH(QRect, bounds);
        // The parent is compared first, since the same bounds in another group would be another
        // place in the window.
        QCOMPARE(control->parentWidget(), parent);
        QCOMPARE(control->geometry(), bounds);
    }

    void editsTakeAnyLengthAndNoButtonIsDefault()
    {
        // QLineEdit stops at 32767 characters by default. The bad-input row with 40000 characters
        // needs the higher limit to arrive whole.
        for (const auto& [edit, name] : AllEdits()) {
            QVERIFY2(edit->maxLength() == std::numeric_limits<int>::max(), qPrintable(name));
            QVERIFY2(edit->isEnabled() && !edit->isReadOnly(), qPrintable(name));
        }
        // In a dialog, Enter presses the default button, so one marked as default could start a
        // conversion nobody clicked.
        for (const char* name : {"Button1", "Button2", "Button3", "Button4", "Button5", "Button6"})
            QVERIFY2(!ButtonNamed(QLatin1String(name))->isDefault(), name);
    }

    // The rows read the controls while the table is built, which is after initTestCase, so Form1
    // exists by then. Blanks at the end of a label are part of the expected text. Label8 has no
    // row; labelsFitAndHaveGlyphs checks how it starts and ends.
    void labelsAndCaptionsAreExact_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Label1") << Form1->Label1->text() << QStringLiteral("区码：   ");
        QTest::newRow("Label2") << Form1->Label2->text() << QStringLiteral("位码：  ");
        QTest::newRow("Label3") << Form1->Label3->text() << QStringLiteral("高位：   ");
        QTest::newRow("Label4") << Form1->Label4->text() << QStringLiteral("低位：  ");
        QTest::newRow("Label5") << Form1->Label5->text() << QStringLiteral("汉字：   ");
        QTest::newRow("Label6") << Form1->Label6->text() << QStringLiteral("十进：   ");
        QTest::newRow("Label7") << Form1->Label7->text() << QStringLiteral("26进：  ");
        QTest::newRow("Label9") << Form1->Label9->text() << QStringLiteral("2006-05-25   ");
        QTest::newRow("GroupBox1") << Form1->GroupBox1->title() << QStringLiteral("区位组");
        QTest::newRow("GroupBox2") << Form1->GroupBox2->title() << QStringLiteral("内码组");
        QTest::newRow("GroupBox3") << Form1->GroupBox3->title() << QStringLiteral("汉字组");
        QTest::newRow("GroupBox4") << Form1->GroupBox4->title() << QStringLiteral("顺序组");
        QTest::newRow("GroupBox5") << Form1->GroupBox5->title() << QStringLiteral("26进制数字组");
        QTest::newRow("Button4") << Form1->Button4->text() << QStringLiteral("十转换");
        QTest::newRow("Button6") << Form1->Button6->text() << QStringLiteral("26转换");
    }

    void labelsAndCaptionsAreExact()
    {
        QFETCH(QString, shown);
        QFETCH(QString, expected);
        QCOMPARE(shown, expected);
    }

    void labelsFitAndHaveGlyphs()
    {
        for (vcl::TLabel* label : {Form1->Label1, Form1->Label2, Form1->Label3, Form1->Label4, Form1->Label5,
                                   Form1->Label6, Form1->Label7, Form1->Label8, Form1->Label9}) {
            const QFontMetrics metrics(label->font());
            // Tests the first character only, and front() needs a label that is not empty. The
            // characters of the captions are tried one by one further down.
            QVERIFY2(metrics.inFontUcs4(label->text().toUcs4().front()), qPrintable(label->text()));
            // Trailing blanks may run past the edge; nothing that shows may.
            QVERIFY2(metrics.horizontalAdvance(label->text().trimmed()) <= label->width(), qPrintable(label->text()));
        }
        QVERIFY(Form1->Label8->text().startsWith(QLatin1Char(' ')));
        QVERIFY(Form1->Label8->text().endsWith(QLatin1String(".example ")));
        const QFontMetrics metrics(Form1->Label1->font());
        // inFont takes a single UTF-16 unit, which is enough here because each of these characters
        // fits in one.
        for (QChar hanzi : QStringLiteral("区位码高低汉字十进制数组转换"))
            QVERIFY2(metrics.inFont(hanzi), qPrintable(QString(hanzi)));
    }

    void fieldsAreNamedByTheirLabels()
    {
        // A field's name is its label without the colon and the blanks, so "区码：   " gives 区码. A
        // button's name is the title of its group, a blank and its own caption, which tells apart
        // buttons that show the same word. Edit8 to Edit10 have no label beside them and are named
        // by position.
        const std::vector<std::pair<QWidget*, QString>> names{
            {Form1->Edit1, QStringLiteral("区码")},
            {Form1->Edit2, QStringLiteral("位码")},
            {Form1->Edit4, QStringLiteral("高位")},
            {Form1->Edit3, QStringLiteral("低位")},
            {Form1->Edit6, QStringLiteral("汉字")},
            {Form1->Edit7, QStringLiteral("十进")},
            {Form1->Edit5, QStringLiteral("26进")},
            {Form1->Edit8, QStringLiteral("26进制数字 第1位")},
            {Form1->Edit9, QStringLiteral("26进制数字 第2位")},
            {Form1->Edit10, QStringLiteral("26进制数字 第3位")},
            {Form1->Button1, QStringLiteral("区位组 转换")},
            {Form1->Button2, QStringLiteral("内码组 转换")},
            {Form1->Button3, QStringLiteral("汉字组 转换")},
            {Form1->Button4, QStringLiteral("顺序组 十转换")},
            {Form1->Button6, QStringLiteral("顺序组 26转换")},
            {Form1->Button5, QStringLiteral("26进制数字组 转换")},
        };
        for (const auto& [control, name] : names) {
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control);
            // The interface is null when Qt has none for the control, and the next line would read
            // through it.
            QVERIFY(node);
            QCOMPARE(node->text(QAccessible::Name), name);
        }
        // The labels say which field they name, as a screen reader's relations show.
        QAccessibleInterface* edit = QAccessible::queryAccessibleInterface(Form1->Edit1);
        const auto labels = edit->relations(QAccessible::Label);
        // Guards front() below. Each relation is a pair whose first part is the interface of the
        // related object, here the label.
        QVERIFY(!labels.isEmpty());
        QCOMPARE(labels.front().first->object(), Form1->Label1);
        // What shows is as it was.
        QCOMPARE(Form1->Button1->text(), QStringLiteral("转换"));
        QCOMPARE(Form1->Label1->text(), QStringLiteral("区码：   "));
    }

    void focusIsInTheCharacterFieldWhenShown()
    {
        // Focus arrives with the window's activation, which the window system may grant only after
        // the window is exposed, so the check waits for it.
        QTRY_COMPARE_WITH_TIMEOUT(Form1->focusWidget(), Form1->Edit6, quwei::testing_support::kPatienceMs);
        // Focus is moved away first: a hidden window remembers its focus widget, so without this
        // step the second check would pass even if showing the window set nothing.
        Form1->Edit1->setFocus();
        Form1->hide();
        Form1->show();
        QVERIFY2(quwei::testing_support::Exposed(Form1), "the window was never exposed");
        QTRY_COMPARE_WITH_TIMEOUT(Form1->focusWidget(), Form1->Edit6, quwei::testing_support::kPatienceMs);
    }

    void tabWalksTheWindowInItsKeyboardOrder()
    {
        // The ten edits and six buttons, with Button5 again at the end: the seventeenth entry
        // checks that Tab goes round in a ring.
        const std::vector<QWidget*> order{
            Form1->Button5, Form1->Edit8,   Form1->Edit9, Form1->Edit10, Form1->Button4, Form1->Edit5,
            Form1->Edit7,   Form1->Button6, Form1->Button3, Form1->Edit6, Form1->Button2, Form1->Edit3,
            Form1->Edit4,   Form1->Button1, Form1->Edit2, Form1->Edit1,  Form1->Button5};
        Form1->Button5->setFocus();
        for (std::size_t i = 1; i < order.size(); ++i) {
            // The key goes to whichever widget has focus now, so each step builds on the last, and
            // the first wrong one stops the test with its number.
            QTest::keyClick(Form1->focusWidget(), Qt::Key_Tab);
            QVERIFY2(Form1->focusWidget() == order[i], qPrintable(QStringLiteral("step %1").arg(i)));
        }
    }

    void aClickFillsTheOtherFields_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QStringList>("expected");
        // Takes the values group by group, high byte before low, but lists them by field number,
        // so low lands in Edit3 and high in Edit4. Entry i of the list belongs to Edit(i + 1).
        const auto fields = [](const char* row, const char* cell, const char* high, const char* low, QString hanzi,
                             const char* letters, const char* decimal, const char* d0, const char* d1,
                             const char* d2) {
            return QStringList{QStringLiteral("Edit1=") + row,     QStringLiteral("Edit2=") + cell,
                               QStringLiteral("Edit3=") + low,     QStringLiteral("Edit4=") + high,
                               QStringLiteral("Edit5=") + letters, QStringLiteral("Edit6=") + hanzi,
                               QStringLiteral("Edit7=") + decimal, QStringLiteral("Edit8=") + d0,
                               QStringLiteral("Edit9=") + d1,      QStringLiteral("Edit10=") + d2};
        };
        // The values are one cell in several notations. Row 3, cell 1 gives (3 - 1) * 94 + 0 =
        // 188; 188 = 0 * 676 + 7 * 26 + 6, hence the digits 00 07 06 and, with A as 0, the letters
        // AHG. Adding hexadecimal A0 to row and cell gives the bytes A3 A1.
        const QStringList exclamation =
            fields("03", "01", "A3", "A1", QStringLiteral("！"), "AHG", "188", "00", "07", "06");
        // Row and cell are hexadecimal: row 10 is 16, so the number is (16 - 1) * 94 + 0 = 1410,
        // which is 2 * 676 + 2 * 26 + 6, or CCG.
        const QStringList a = fields("10", "01", "B0", "A1", QStringLiteral("啊"), "CCG", "1410", "02", "02", "06");
        QTest::newRow("RowCell 10 01") << "Button1" << QStringList{"Edit1=10", "Edit2=01"} << a;
        QTest::newRow("Euc B0 A1") << "Button2" << QStringList{"Edit4=B0", "Edit3=A1"} << a;
        QTest::newRow("Char ！") << "Button3" << QStringList{QStringLiteral("Edit6=！")} << exclamation;
        QTest::newRow("Decimal 188") << "Button4" << QStringList{"Edit7=188"} << exclamation;
        QStringList dollar = exclamation;
        // Index 6 is Edit7. $BC is 188 in hexadecimal, so the other fields match the plain 188
        // row, while the field typed into keeps its own spelling.
        dollar[6] = QStringLiteral("Edit7=$BC");
        QTest::newRow("Decimal $BC keeps its text") << "Button4" << QStringList{"Edit7=$BC"} << dollar;
        QTest::newRow("Letters AHG") << "Button6" << QStringList{"Edit5=AHG"} << exclamation;
        QTest::newRow("Digits 00 07 06") << "Button5" << QStringList{"Edit8=00", "Edit9=07", "Edit10=06"}
                                         << exclamation;
    }

    void aClickFillsTheOtherFields()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, inputs);
        QFETCH(QStringList, expected);
        TypeInto(inputs);
        QCOMPARE(Click(button).size(), 0u);
        // Compares all ten fields, so the ones typed into must also hold the expected text after
        // the click.
        QCOMPARE(FieldTexts(), expected);
    }

    void badInputShowsOneModalBoxAndChangesNothing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QString>("message");
        // Hexadecimal 5F is 95, one more than the 94 rows (5E) there are.
        QTest::newRow("Row above 5E") << "Button1" << QStringList{"Edit1=5F", "Edit2=01"}
                                      << QStringLiteral("区码不能大于5E!");
        QTest::newRow("Euc FF") << "Button2" << QStringList{"Edit4=FF"} << QStringLiteral("内码不能大于FE!");
        // 丂 is in GBK but not in GB 2312, so it has a two-byte code and still no row and cell.
        QTest::newRow("Char GBK only") << "Button3" << QStringList{QStringLiteral("Edit6=丂")}
                                       << QStringLiteral("非汉字!");
        QTest::newRow("Char emoji") << "Button3" << QStringList{QStringLiteral("Edit6=😀")}
                                    << QStringLiteral("非汉字!");
        // The text in Edit1 plays no part in this conversion. It is there to be lost if the click
        // wrote to the other fields, as are Edit7=7 and Edit10=zz in rows below.
        QTest::newRow("Char two") << "Button3" << QStringList{QStringLiteral("Edit6=啊啊"), "Edit1=keep"}
                                  << QStringLiteral("只能输入一个汉字!");
        // There are 94 * 94 = 8836 cells, numbered from 0, so 8835 is the last and 8836 the first
        // number without one.
        QTest::newRow("Decimal 8836") << "Button4" << QStringList{"Edit7=8836"}
                                      << QStringLiteral("顺序号太大，找不到相应汉字(必须小于8836)");
        // NBW is 13 * 676 + 1 * 26 + 22 = 8836, the same number as in the row above.
        QTest::newRow("Letters NBW") << "Button6" << QStringList{"Edit5=NBW", "Edit7=7"}
                                     << QStringLiteral("顺序号太大，找不到相应汉字(必须小于NBV)");
        QTest::newRow("Digits second empty") << "Button5" << QStringList{"Edit8=00", "Edit10=zz"}
                                             << QStringLiteral("长度不对，只能是两个!");
        QTest::newRow("Char longer than Qt's default limit")
            << "Button3" << QStringList{QStringLiteral("Edit6=") + QString(40000, QChar(u'啊'))}
            << QStringLiteral("只能输入一个汉字!");
        // Invisible characters pasted with the text count like any other the code page lacks.
        QTest::newRow("Char with a zero width space") << "Button3" << QStringList{QStringLiteral("Edit6=啊\u200B")}
                                                      << QStringLiteral("只能输入一个汉字!");
        QTest::newRow("Char with a word joiner") << "Button3" << QStringList{QStringLiteral("Edit6=啊\u2060")}
                                                 << QStringLiteral("只能输入一个汉字!");
        // AHG alone converts in aClickFillsTheOtherFields, so here the joiner in front is what
        // brings up the message.
        QTest::newRow("Letters behind a zero width joiner")
            << "Button6" << QStringList{QStringLiteral("Edit5=\u200DAHG")} << QStringLiteral("26进制数据有误,有效值范围A~Z!");
        QTest::newRow("Hex field with a soft hyphen")
            << "Button1" << QStringList{QStringLiteral("Edit1=1\u00AD"), "Edit2=01"} << QStringLiteral("非16进制数据!");
        QTest::newRow("Hex field with hanzi") << "Button1" << QStringList{QStringLiteral("Edit1=啊"), "Edit2=01"}
                                              << QStringLiteral("非16进制数据!");
    }

    void badInputShowsOneModalBoxAndChangesNothing()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, inputs);
        QFETCH(QString, message);
        TypeInto(inputs);
        // Taken after typing and before the click, so the wrong input itself must also be left
        // standing.
        const QStringList before = FieldTexts();
        const std::vector<MessageBoxes::Seen> seen = Click(button);

        // Must hold before front() is read, and it also rules out a second box following the
        // first.
        QCOMPARE(seen.size(), 1u);
        const MessageBoxes::Seen& box = seen.front();
        QCOMPARE(box.text, message);
        // The box has a title of its own, longer than the window's caption.
        QCOMPARE(box.title, QStringLiteral("汉字内码－区位码查看器(Quimbrel)"));
        QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QVERIFY(box.applicationModal);
        QVERIFY2(box.spoken.contains(message), qPrintable(box.spoken.join(QLatin1Char('|'))));
        QCOMPARE(FieldTexts(), before);
        if (OnWayland())
            return; // the compositor places the box
        const QPoint screenCentre = QGuiApplication::primaryScreen()->geometry().center();
        // The offsets in x and y are added, which leaves room for rounding when sizes are halved:
        // 1 and 1 pass, 2 and 1 do not.
        QVERIFY2((box.centre - screenCentre).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("box centred at %1,%2").arg(box.centre.x()).arg(box.centre.y())));
    }

    // These inputs are well formed but name no cell: numbers start at 0, cells at 1, and the low
    // byte 00 lies below A1. Unlike the bad inputs, they bring up no box. The x in an unrelated
    // field would show a stray fill.
    void noCellChangesNothingAndSaysNothing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("inputs");
        QTest::newRow("Decimal -1") << "Button4" << QStringList{"Edit7=-1", "Edit1=x"};
        QTest::newRow("RowCell 02 00") << "Button1" << QStringList{"Edit1=02", "Edit2=00", "Edit6=x"};
        QTest::newRow("Euc B0 00") << "Button2" << QStringList{"Edit4=B0", "Edit3=00", "Edit5=x"};
    }

    void noCellChangesNothingAndSaysNothing()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, inputs);
        TypeInto(inputs);
        const QStringList before = FieldTexts();
        QCOMPARE(Click(button).size(), 0u);
        QCOMPARE(FieldTexts(), before);
    }

    // What Unihan says of the character waits in the 汉字 field's tooltip and accessible
    // description; a conversion that fills nothing leaves the last one.
    void theCharacterFieldTellsWhatTheCharacterIs_data()
    {
        QTest::addColumn<QStringList>("before"); // the row and cell of a conversion first, if any
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QString>("facts");
        const QStringList a{"Edit1=10", "Edit2=01"};
        const QString aFacts = QStringLiteral("拼音 a, ā, è, á, ǎ, à\n部首 口 (30) + 8\n笔画 10\n释义 exclamatory particle");
        QTest::newRow("RowCell 10 01") << QStringList{} << "Button1" << a << aFacts;
        QTest::newRow("Char 中") << QStringList{} << "Button3" << QStringList{QStringLiteral("Edit6=中")}
                                << QStringLiteral("拼音 zhōng, zhòng\n部首 丨 (2) + 3\n笔画 4\n释义 central; center, "
                                                  "middle; in the midst of; hit (target); attain");
        // JSW is 9 * 676 + 18 * 26 + 22 = 6574, which is 69 * 94 + 88 and so row 70, cell 89. The
        // apostrophe in 120' is how Unihan marks the simplified form of a radical.
        QTest::newRow("Letters JSW, radical 120'") << QStringList{} << "Button6" << QStringList{"Edit5=JSW"}
                                                  << QStringLiteral("拼音 sī\n部首 纟 (120') + 0\n笔画 3\n"
                                                                    "释义 silk; Kangxi radical 120");
        // The conversion before leaves facts about 啊, so an empty result shows that filling in a
        // symbol removes them.
        QTest::newRow("Decimal 188, a symbol") << a << "Button4" << QStringList{"Edit7=188"} << QString();
        QTest::newRow("Char GBK only keeps the last") << a << "Button3" << QStringList{QStringLiteral("Edit6=丂")}
                                                      << aFacts;
        QTest::newRow("No cell keeps the last") << a << "Button4" << QStringList{"Edit7=-1"} << aFacts;
    }

    void theCharacterFieldTellsWhatTheCharacterIs()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, button);
        QFETCH(QStringList, inputs);
        QFETCH(QString, facts);
        // Rows that expect the last facts to stay make those facts themselves, so they do not lean
        // on the row that ran before.
        if (!before.isEmpty()) {
            TypeInto(before);
            // A box here would mean the first conversion filled nothing, and the facts would then
            // be those of an earlier row.
            QCOMPARE(Click(QStringLiteral("Button1")).size(), 0u);
        }
        // Clears and refills the 汉字 field as well, so the facts kept from the first conversion
        // must outlast a change of its text.
        TypeInto(inputs);
        // The boxes are not checked, because the rows differ: 丂 brings up a message and -1 does
        // not.
        Click(button);
        QCOMPARE(Form1->Edit6->toolTip(), facts);
        QCOMPARE(Form1->Edit6->accessibleDescription(), facts);
    }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
