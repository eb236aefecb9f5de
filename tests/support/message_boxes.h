// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <vector>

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
        QStringList buttons;
        for (QAbstractButton* button : box->buttons())
            buttons << button->text();
        seen.push_back({box->windowTitle(), box->text(), buttons, box->icon(),
                        box->windowModality() == Qt::ApplicationModal, box->frameGeometry().center()});
        QTest::mouseClick(box->buttons().value(0), Qt::LeftButton);
    }

    QTimer poll_;
    QMessageBox* last_ = nullptr;
};

} // namespace quwei::testing_support
