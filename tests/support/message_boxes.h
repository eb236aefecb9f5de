// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessible>
#include <QElapsedTimer>
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <QtTest>

#include <vector>

#include "patience.h"

namespace quwei::testing_support {

// Watches for modal boxes while a click runs, notes each one and dismisses it with its button.
class MessageBoxes : public QObject {
public:
    struct Seen {
        QString title;
        QString text;
        QStringList buttons;
        QMessageBox::Icon icon;
        bool applicationModal;
        QPoint centre;
        QStringList spoken; // the names of the box and of everything in it, as a screen reader finds them
    };

    MessageBoxes()
    {
        connect(&poll_, &QTimer::timeout, this, &MessageBoxes::DismissModal);
        poll_.start(5);
    }

    std::vector<Seen> seen;

private:
    void DismissModal()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box == last_)
            return;
        last_ = box;
        // A window manager frames the box, and the box moves by its frame, a little after it shows:
        // what is noted is where it settles.
        if (!Exposed(box))
            qWarning("gave up waiting for the message box to be exposed");
        const auto framed = [box] { return box->frameGeometry() != box->geometry(); };
        // Still for longer than the program waits between two moves of a box that has not settled.
        QElapsedTimer waited;
        waited.start();
        int still = 0;
        while (WindowManagerRuns() && still < 10 && waited.elapsed() < kPatienceMs) {
            const QRect before = box->frameGeometry();
            QTest::qWait(30);
            still = framed() && box->frameGeometry() == before ? still + 1 : 0;
        }
        if (WindowManagerRuns() && still < 10)
            qWarning("gave up waiting for the message box to settle in its frame");
        QStringList buttons;
        for (QAbstractButton* button : box->buttons())
            buttons << button->text();
        seen.push_back({box->windowTitle(), box->text(), buttons, box->icon(),
                        box->windowModality() == Qt::ApplicationModal, box->frameGeometry().center(),
                        Spoken(QAccessible::queryAccessibleInterface(box))});
        QTest::mouseClick(box->buttons().value(0), Qt::LeftButton);
    }

    static QStringList Spoken(QAccessibleInterface* node)
    {
        QStringList names;
        if (!node)
            return names;
        names << node->text(QAccessible::Name);
        for (int i = 0; i < node->childCount(); ++i)
            names << Spoken(node->child(i));
        return names;
    }

    static bool WindowManagerRuns()
    {
        static const bool runs = [] {
            QProcess xprop;
            xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
            return xprop.waitForFinished() && xprop.readAllStandardOutput().contains("window id #");
        }();
        return runs;
    }

    QTimer poll_;
    QMessageBox* last_ = nullptr;
};

} // namespace quwei::testing_support
