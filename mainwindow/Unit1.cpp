// SPDX-License-Identifier: MIT
#include "mainwindow/Unit1.h"

#include <QFont>
#include <QIcon>
#include <QPixmap>

#include <functional>

#include "character/description.h"
#include "codepage/utf8.h"
#include "mainicon.xpm"

// Must point to the window before FormCreate runs, which reads the size through it;
// vcl::TApplication::CreateForm sets its reference before it calls OnCreate.
TForm1* Form1 = nullptr;

using namespace vcl;

namespace {

// The outer size fixes where the window goes; the client area is what the controls fill.
constexpr QSize kOuterSize{305, 417};
// Leaves 305 - 297 = 8 pixels across and 417 - 383 = 34 down for the frame.
constexpr QSize kClientSize{297, 383};

QFont FormFont()
{
    // 8 points at 96 pixels per inch; the second family holds the Chinese labels.
    QFont font(QStringList{QStringLiteral("MS Sans Serif"), QStringLiteral("WenQuanYi Micro Hei")});
    // 8 * 96 / 72 is 10.67, rounded to 11. A size in pixels keeps the text in step with the fixed
    // pixel bounds of the controls on a screen of another density.
    font.setPixelSize(11);
    return font;
}

// What Unihan says of the character, a line a fact.
QString FactsText(char32_t c)
{
    const quwei::dictionary::Facts facts = quwei::character::Describe(c, quwei::codepage::Utf8(c)).facts;
    QStringList lines;
    // A fact without a value gets no line, so no label stands alone; with no facts at all the
    // result is empty.
    const auto line = [&](const char* label, const std::string& value) {
        if (!value.empty())
            lines << QString::fromUtf8(label) + QString::fromStdString(value);
    };
    line("拼音 ", quwei::character::PinyinText(facts));
    line("部首 ", quwei::character::RadicalsText(facts));
    line("笔画 ", facts.strokes ? std::to_string(*facts.strokes) : std::string());
    line("释义 ", facts.definition);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// The field set of the conversions, over the window's edit fields.
class TForm1::EditFields final : public quwei::FieldSet {
public:
    // Copies the pointers, not the texts: each read and write goes to the live edit field, so the
    // form must outlive this object.
    explicit EditFields(const TForm1& form) : edits_(form.Edits()) {}

    std::string Text(quwei::Field field) const override { return edits_[quwei::Index(field)]->Text(); }
    void SetText(quwei::Field field, std::string_view text) override { edits_[quwei::Index(field)]->SetText(text); }
    // The qualifier is needed: a bare ShowMessage would name this member and call itself without
    // end.
    void ShowMessage(std::string_view text) override { vcl::ShowMessage(text); }

private:
    std::array<TEdit*, quwei::kFieldCount> edits_;
};

TForm1::TForm1() : TForm(kOuterSize, kClientSize)
{
    setWindowTitle(QStringLiteral("汉字内码－区位码查看器"));
    setWindowIcon(QIcon(QPixmap(mainicon_xpm)));
    setFont(FormFont());

    Panel1 = new TPanel(this, 0);

    // The group boxes' tab orders run from 4 here down to 0 for GroupBox5, so the keyboard walks
    // the groups from the bottom of the window up.
    GroupBox1 = new TGroupBox(Panel1, {15, 8, 129, 97}, QStringLiteral("区位组"), 4);
    Label1 = new TLabel(GroupBox1, {8, 24, 45, 13}, QStringLiteral("区码：   "));
    Label2 = new TLabel(GroupBox1, {8, 48, 42, 13}, QStringLiteral("位码：  "));
    // The last argument orders siblings only: within this group Tab goes from Button1 (0) to Edit2
    // (1) to Edit1 (2).
    Edit1 = new TEdit(GroupBox1, {46, 20, 73, 21}, 2);
    Edit2 = new TEdit(GroupBox1, {46, 43, 73, 21}, 1);
    Button1 = new TButton(GroupBox1, {10, 70, 109, 21}, QStringLiteral("转换"), 0);

    GroupBox2 = new TGroupBox(Panel1, {159, 8, 129, 97}, QStringLiteral("内码组"), 3);
    Label3 = new TLabel(GroupBox2, {8, 24, 45, 13}, QStringLiteral("高位：   "));
    Label4 = new TLabel(GroupBox2, {8, 48, 42, 13}, QStringLiteral("低位：  "));
    // The numbers do not follow the layout: Edit4 is the upper field, 高位, and Edit3 the lower, 低位.
    // GroupBox4 likewise has Edit7 above Edit5.
    Edit4 = new TEdit(GroupBox2, {46, 20, 73, 21}, 2);
    Edit3 = new TEdit(GroupBox2, {46, 43, 73, 21}, 1);
    Button2 = new TButton(GroupBox2, {10, 70, 109, 21}, QStringLiteral("转换"), 0);

    GroupBox3 = new TGroupBox(Panel1, {16, 112, 129, 97}, QStringLiteral("汉字组"), 2);
    Label5 = new TLabel(GroupBox3, {8, 38, 45, 13}, QStringLiteral("汉字：   "));
    Edit6 = new TEdit(GroupBox3, {46, 34, 73, 21}, 1);
    Button3 = new TButton(GroupBox3, {10, 70, 109, 21}, QStringLiteral("转换"), 0);

    GroupBox4 = new TGroupBox(Panel1, {160, 112, 129, 97}, QStringLiteral("顺序组"), 1);
    Label6 = new TLabel(GroupBox4, {8, 24, 45, 13}, QStringLiteral("十进：   "));
    Label7 = new TLabel(GroupBox4, {8, 48, 42, 13}, QStringLiteral("26进：  "));
    Edit7 = new TEdit(GroupBox4, {46, 20, 73, 21}, 2);
    Edit5 = new TEdit(GroupBox4, {46, 43, 73, 21}, 1);
    Button4 = new TButton(GroupBox4, {5, 70, 55, 21}, QStringLiteral("十转换"), 0);
    Button6 = new TButton(GroupBox4, {69, 69, 55, 21}, QStringLiteral("26转换"), 3);

    GroupBox5 = new TGroupBox(Panel1, {16, 216, 273, 97}, QStringLiteral("26进制数字组"), 0);
    Edit8 = new TEdit(GroupBox5, {43, 34, 35, 21}, 1);
    Edit9 = new TEdit(GroupBox5, {119, 34, 35, 21}, 2);
    Edit10 = new TEdit(GroupBox5, {195, 34, 35, 21}, 3);
    Button5 = new TButton(GroupBox5, {82, 65, 109, 21}, QStringLiteral("转换"), 0);

    Label8 = new TLabel(Panel1, {107, 335, 82, 13}, QStringLiteral(" quwei.example "));
    Label9 = new TLabel(Panel1, {115, 351, 63, 13}, QStringLiteral("2006-05-25   "));

    Label1->SetFocusControl(Edit1);
    Label2->SetFocusControl(Edit2);
    Label3->SetFocusControl(Edit4);
    Label4->SetFocusControl(Edit3);
    Label5->SetFocusControl(Edit6);
    Label6->SetFocusControl(Edit7);
    Label7->SetFocusControl(Edit5);
    // The three digits have no label of their own: their names tell them apart.
    Edit8->setAccessibleName(QStringLiteral("26进制数字 第1位"));
    Edit9->setAccessibleName(QStringLiteral("26进制数字 第2位"));
    Edit10->setAccessibleName(QStringLiteral("26进制数字 第3位"));

    // Walks the controls that exist now, so it has to follow the creation of the last one.
    ApplyTabOrders(this);

    // Only stored here: FormCreate would find Form1 not yet set if it ran within the constructor.
    OnCreate = std::bind_front(&TForm1::FormCreate, this);
    OnShow = std::bind_front(&TForm1::FormShow, this);
    connect(Button1, &TButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &TButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &TButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &TButton::clicked, this, &TForm1::Button4Click);
    connect(Button5, &TButton::clicked, this, &TForm1::Button5Click);
    connect(Button6, &TButton::clicked, this, &TForm1::Button6Click);
}

std::array<TEdit*, quwei::kFieldCount> TForm1::Edits() const
{
    // EditFields subscripts this array with quwei::Index, so two entries swapped would still
    // compile but make the conversions read and write the wrong fields.
    return {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10};
}

void TForm1::FormShow() { Edit6->SetFocus(); }

void TForm1::FormCreate()
{
    // With SWP_NOSIZE and SWP_NOMOVE the four numbers have no effect; the call only raises the
    // window, without activating it.
    SetWindowPos(Handle(), HWND_TOP, 0, 0, 305, 417, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    // Centred across, with a third of the spare height above: on a 1024 by 768 screen, left is
    // (1024 - 305) / 2 = 359 and top (768 - 417) / 3 = 117.
    SetLeft((Screen.Width() - Form1->Width()) / 2);
    SetTop((Screen.Height() - Form1->Height()) / 3);
}

void TForm1::Convert(quwei::Outcome (*conversion)(quwei::FieldSet&))
{
    EditFields fields(*this);
    // Any other outcome leaves the tool tip and description as the last filled conversion set
    // them.
    if (conversion(fields) != quwei::Outcome::Filled)
        return;
    // The character's facts wait under the pointer and for a screen reader; nothing shows until asked.
    // A conversion that fills the fields leaves one character in the 汉字 field.
    const QList<uint> shown = Edit6->text().toUcs4();
    // Counted in code points, so a character outside the BMP, two UTF-16 units, is still one. Any
    // other count gives an empty text, which clears the facts of the character before.
    const QString facts = shown.size() == 1 ? FactsText(shown.front()) : QString();
    Edit6->setToolTip(facts);
    Edit6->setAccessibleDescription(facts);
}

void TForm1::Button1Click() { Convert(quwei::ConvertRowCell); }
void TForm1::Button2Click() { Convert(quwei::ConvertInternalCode); }
void TForm1::Button3Click() { Convert(quwei::ConvertCharacter); }
void TForm1::Button4Click() { Convert(quwei::ConvertDecimal); }
void TForm1::Button5Click() { Convert(quwei::ConvertDigits); }
void TForm1::Button6Click() { Convert(quwei::ConvertLetters); }
