// SPDX-License-Identifier: MIT
// The window at a scale factor of 2 (run with QT_SCALE_FACTOR=2): twice the size on the screen,
// nothing clipped, and the Chinese labels drawn at the full resolution rather than enlarged.
#include <QGroupBox>
#include <QImage>
#include <QProcess>
#include <QtTest>

#include "mainwindow/Unit1.h"
#include "mainwindow/program.h"
#include "support/patience.h"

// Shows the program's window once and measures it in three ways: its logical size against the size
// the X server reports, the room each text has in its widget, and the pixels of four labels.
// initTestCase sets the global application pointer, builds Form1 and shows it, so it has to run
// before the slots that read Form1. Those slots only look at the window, so their own order does
// not matter.
class WindowScaleTest : public QObject {
    Q_OBJECT

private:
    vcl::TApplication application_;

private slots:
    void initTestCase()
    {
        // Qt reads the factor as the application starts, so by now it can be checked but no longer
        // set.
        QCOMPARE(qEnvironmentVariable("QT_SCALE_FACTOR"), QStringLiteral("2"));
        vcl::Application = &application_;
        CreateProgram();
        Form1->show();
        QVERIFY2(quwei::testing_support::Exposed(Form1), "the window was never exposed");
    }

    void isTwiceTheSizeOnTheScreen()
    {
        QCOMPARE(Form1->devicePixelRatio(), 2.0);
        // Qt counts in logical pixels, so the size stays 297 by 383 and only the X server sees the
        // doubling: 594 by 766.
        QCOMPARE(Form1->size(), QSize(297, 383));
        QProcess xwininfo;
        xwininfo.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(Form1->winId())});
        QVERIFY(xwininfo.waitForFinished());
        const QString info = QString::fromUtf8(xwininfo.readAllStandardOutput());
        QVERIFY2(info.contains(QLatin1String("Width: 594")) && info.contains(QLatin1String("Height: 766")),
                 qPrintable(info));
    }

    void nothingIsClipped()
    {
        for (QWidget* control : Form1->findChildren<QWidget*>()) {
            // Both rectangles are in the parent's coordinates, so no mapping is needed.
            const QRect inParent = control->geometry();
            QVERIFY2(control->parentWidget()->rect().contains(inParent), qPrintable(control->metaObject()->className()));
        }
        for (QLabel* label : Form1->findChildren<QLabel*>()) {
            const int needed = label->fontMetrics().horizontalAdvance(label->text().trimmed());
            QVERIFY2(needed <= label->width(), qPrintable(label->text()));
        }
        // A label may fill its width exactly, but a button or group title must leave at least one
        // pixel over.
        for (QPushButton* button : Form1->findChildren<QPushButton*>())
            QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) < button->width(), qPrintable(button->text()));
        for (QGroupBox* group : Form1->findChildren<QGroupBox*>())
            QVERIFY2(group->fontMetrics().horizontalAdvance(group->title()) < group->width(), qPrintable(group->title()));
    }

    // Drawn at twice the pixels, a label differs from its one-to-one drawing enlarged pixel by
    // pixel; an enlarged label would be the same.
    void chineseLabelsAreSharp()
    {
        for (QLabel* label : {Form1->Label1, Form1->Label3, Form1->Label5, Form1->Label6}) {
            const QImage sharp = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
            QCOMPARE(sharp.size(), label->size() * 2);
            QImage single(label->size(), QImage::Format_RGB32);
            single.setDevicePixelRatio(1);
            // Only the children are rendered, not the background, and a new QImage holds no
            // defined pixels, so the fill must come first.
            single.fill(label->palette().window().color());
            label->render(&single, QPoint(), QRegion(), QWidget::DrawChildren);
            // Each pixel becomes a block of 2 by 2; smooth scaling would add differences of its
            // own.
            const QImage enlarged = single.scaled(sharp.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
            int inked = 0;
            int differing = 0;
            for (int y = 0; y < sharp.height(); ++y) {
                for (int x = 0; x < sharp.width(); ++x) {
                    const bool ink = qGray(sharp.pixel(x, y)) < 160;
                    inked += ink;
                    differing += ink != (qGray(enlarged.pixel(x, y)) < 160);
                }
            }
            QVERIFY2(inked > 50, qPrintable(label->text()));
            // With 400 inked pixels, 40 differing ones fail (400 > 400) and 41 pass.
            QVERIFY2(differing * 10 > inked, qPrintable(QStringLiteral("%1: %2 of %3 inked pixels differ")
                                                           .arg(label->text())
                                                           .arg(differing)
                                                           .arg(inked)));
        }
    }
};

QTEST_MAIN(WindowScaleTest)
#include "window_scale_test.moc"
