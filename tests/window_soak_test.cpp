// SPDX-License-Identifier: MIT
// Drives the real window with thousands of random inputs and clicks, and checks after each click
// that the fields hold their previous texts or one consistent cell, with at most one message.
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtTest>

#include <array>
#include <vector>

#include "codepage/codepage.h"
#include "conversion/conversions.h"
#include "mainwindow/Unit1.h"
#include "mainwindow/program.h"
#include "support/field_fixture.h"
#include "support/message_boxes.h"
#include "support/outcome_check.h"
#include "support/patience.h"

namespace {

// Runs 3000 rounds on one window: each types one to three random texts into random fields, clicks
// a random button and hands the fields before and after the click, with the count of message
// boxes, to FaultAfterConversion. Nothing clears the fields between rounds, so a round starts from
// what the last one left and mixes old texts with new. The first fault ends the run.
constexpr int kInputs = 3000;
constexpr qint64 kTimeLimitMs = 240'000;

using quwei::Field;

} // namespace

class WindowSoak : public QObject {
    Q_OBJECT

private:
    vcl::TApplication application_;
    // The fixed seed repeats the same draws in each run, so a failing input number can be
    // reproduced; adding or reordering a draw changes the inputs after it.
    QRandomGenerator random_{20061225};

    quwei::FieldTexts Read() const
    {
        quwei::FieldTexts fields;
        for (std::size_t i = 0; i < quwei::kFieldCount; ++i)
            fields.texts[i] = Form1->Edits()[i]->Text();
        return fields;
    }

    // Mostly a notation of some cell, as a user would type it into that field; sometimes noise.
    QString RandomText(std::size_t field)
    {
        static const QStringList noise{
            "",   " ",  "5F", "FF", "ff", "5e", "00", "G1", "1A", "-1", "$BC", "12a", "8836",
            "NBW", "ahg", "ZZZ", "A1 ", QStringLiteral("啊"), QStringLiteral("啊啊"), QStringLiteral("丂"),
            QStringLiteral("😀"), QStringLiteral("！"), "a", "188 ", "0x1F", "99999999999",
        };
        if (random_.bounded(3) == 0)
            return noise.at(static_cast<qsizetype>(random_.bounded(static_cast<quint32>(noise.size()))));
        // The upper bound is excluded, so row and cell both run from 1 to 94. Each call draws its
        // own cell, so two fields typed in one round need not agree.
        const int row = static_cast<int>(random_.bounded(1, 95));
        const int cell = static_cast<int>(random_.bounded(1, 95));
        const std::string bytes = quwei::testing_support::CellTexts(row, cell)[field];
        return QString::fromStdString(quwei::codepage::FromCp936(bytes));
    }

private slots:
    void initTestCase()
    {
        vcl::Application = &application_;
        CreateProgram();
        Form1->show();
        QVERIFY2(quwei::testing_support::Exposed(Form1), "the window was never exposed");
    }

    void randomInputsLeaveTheFieldsConsistent()
    {
        // The number is the index into kConversions; it does not follow the button names, as
        // Button6 comes before Button5.
        const std::array<std::pair<vcl::TButton*, std::size_t>, 6> buttons{{
            {Form1->Button1, 0}, {Form1->Button2, 1}, {Form1->Button3, 2},
            {Form1->Button4, 3}, {Form1->Button6, 4}, {Form1->Button5, 5},
        }};
        QElapsedTimer clock;
        clock.start();
        int messages = 0;
        int filled = 0;
        for (int input = 0; input < kInputs; ++input) {
            const int typed = static_cast<int>(random_.bounded(1, 4));
            for (int k = 0; k < typed; ++k) {
                const std::size_t field = random_.bounded(static_cast<quint32>(quwei::kFieldCount));
                Form1->Edits()[field]->setText(RandomText(field));
            }
            const auto [button, conversion] = buttons[random_.bounded(static_cast<quint32>(buttons.size()))];
            const quwei::FieldTexts before = Read();

            // Made anew before each click, so that it holds the boxes of this click alone.
            quwei::testing_support::MessageBoxes boxes;
            QTest::mouseClick(button, Qt::LeftButton);

            quwei::FieldTexts after = Read();
            // Only the number of messages is passed on: two boxes become two empty entries.
            after.messages.resize(boxes.seen.size());
            const auto fault = quwei::testing_support::FaultAfterConversion(
                before, after, quwei::kConversions[conversion].sources);
            QVERIFY2(!fault, qPrintable(QStringLiteral("input %1: %2").arg(input).arg(QString::fromStdString(fault.value_or("")))));
            messages += static_cast<int>(boxes.seen.size());
            filled += after.texts != before.texts;
            QVERIFY2(clock.elapsed() < kTimeLimitMs, "the soak ran past its time");
        }
        qInfo("%d inputs in %lld ms: %d messages, %d fills", kInputs, clock.elapsed(), messages, filled);
        // A run without a single message, or without a single fill, would have tried only one of
        // the two outcomes.
        QVERIFY(messages > 0 && filled > 0);
    }
};

QTEST_MAIN(WindowSoak)
#include "window_soak_test.moc"
