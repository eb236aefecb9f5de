// SPDX-License-Identifier: MIT
#pragma once

// The few VCL classes and Windows calls that the window is written against, on Qt Widgets.
// Geometry is in pixels, left and top within the parent; edit texts are code page 936 bytes.

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

struct TBounds {
    int Left;
    int Top;
    int Width;
    int Height;
};

// Gives every control below `root` its place in the keyboard order: depth first,
// siblings by their TabOrder, as the VCL walks them.
void ApplyTabOrders(QWidget* root);

class TPanel : public QFrame {
public:
    // Fills its parent's client area, with a single-line border.
    TPanel(QWidget* parent, int tabOrder);
};

class TGroupBox : public QGroupBox {
public:
    TGroupBox(QWidget* parent, TBounds bounds, const QString& caption, int tabOrder);
};

class TLabel : public QLabel {
public:
    TLabel(QWidget* parent, TBounds bounds, const QString& caption);

    // The control the label names: screen readers announce it by the caption, without the
    // colon and the blanks that only lay it out.
    void SetFocusControl(QWidget* control);
};

class TEdit : public QLineEdit {
public:
    TEdit(QWidget* parent, TBounds bounds, int tabOrder);

    // The text as code page 936 bytes; what the code page cannot hold reads as '?'.
    std::string Text() const;
    void SetText(std::string_view bytes);
    void SetFocus();
};

class TButton : public QPushButton {
public:
    // A button in a group box is announced with the group's caption, since several share one caption.
    TButton(QWidget* parent, TBounds bounds, const QString& caption, int tabOrder);
};

using HWND = QWidget*;
inline constexpr std::nullptr_t HWND_TOP = nullptr;
inline constexpr unsigned SWP_NOSIZE = 0x0001;
inline constexpr unsigned SWP_NOMOVE = 0x0002;
inline constexpr unsigned SWP_NOACTIVATE = 0x0010;

// Moves, sizes and raises a window as the flags allow; activates it unless SWP_NOACTIVATE.
bool SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, unsigned flags);

// Keeps a top-level window's outer corner, frame included, at `corner(frame)` while it settles
// after it is first exposed. Qt learns the frame only once a window manager has framed the window, and until then
// puts the client's corner at the place asked; without a window manager the corners are one.
class FramePlacement final : public QObject {
public:
    FramePlacement(QWidget* window, std::function<QPoint(QRect frame)> corner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Check();

    QWidget* window_;
    std::function<QPoint(QRect frame)> corner_;
    QElapsedTimer sinceExposed_;
    QElapsedTimer sinceMove_;
    QTimer tick_;
    int moves_ = 0;
};

class TForm : public QWidget {
public:
    // The outer size is what the program places the window by; the client area is what Qt
    // sizes, since the frame around it belongs to the window manager. Neither can change.
    TForm(QSize outer, QSize client);

    HWND Handle(); // makes the native window exist
    int Width() const { return outer_.width(); }
    int Height() const { return outer_.height(); }
    // Left and Top place the outer corner of the frame, once a window manager has framed the
    // window; without one, the client's corner.
    void SetLeft(int left);
    void SetTop(int top);

    std::function<void()> OnCreate;
    std::function<void()> OnShow;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QSize outer_;
    QPoint place_;
};

// The primary screen.
class TScreen {
public:
    int Width() const;
    int Height() const;
};
inline const TScreen Screen;

class TApplication {
public:
    void Initialize();
    QString Title;

    // Creates a form, sets `reference` to it, then runs its OnCreate. The first form is the main one.
    template <typename TFormClass>
    void CreateForm(TFormClass*& reference)
    {
        auto form = std::make_unique<TFormClass>();
        reference = form.get();
        forms_.push_back(std::move(form));
        if (reference->OnCreate)
            reference->OnCreate();
    }

    // Shows the main form and runs the message loop until it is closed.
    int Run();

private:
    int argc_ = 1;
    char programName_[16] = "quwei-viewer";
    char* argv_[2] = {programName_, nullptr};
    std::unique_ptr<QApplication> qt_;
    std::vector<std::unique_ptr<TForm>> forms_; // destroyed before qt_
};

extern TApplication* Application;

// A modal box with the application title as caption, the text and one button "OK", centred
// on the screen; returns when it has been dismissed. The text is code page 936 bytes.
void ShowMessage(std::string_view text);

} // namespace vcl
