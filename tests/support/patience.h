// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>
#include <QtTest>

namespace quwei::testing_support {

// How long a test waits for what a window system does in its own time: far beyond what a loaded
// two-core machine needs, so that giving up means it is not going to happen.
inline constexpr int kPatienceMs = 60000;

inline bool Exposed(QWidget* window) { return QTest::qWaitForWindowExposed(window, kPatienceMs); }

} // namespace quwei::testing_support
