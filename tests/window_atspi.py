# SPDX-License-Identifier: MIT
# Reads the running viewer over the accessibility bus, as a screen reader would, then converts
# through it: the names of the fields and buttons, a text set and a button pressed, and the
# text of the message box.
import sys
import time

import pyatspi

TITLE = "汉字内码－区位码查看器"
FIELDS = ["区码", "位码", "高位", "低位", "汉字", "十进", "26进",
          "26进制数字 第1位", "26进制数字 第2位", "26进制数字 第3位"]
BUTTONS = ["区位组 转换", "内码组 转换", "汉字组 转换", "顺序组 十转换", "顺序组 26转换", "26进制数字组 转换"]


# Far beyond what a loaded two-core machine needs: giving up means it is not going to happen.
PATIENCE_SECONDS = 60


def wait_for(find, what, seconds=PATIENCE_SECONDS):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found:
            return found
        time.sleep(0.1)
    sys.exit(f"gave up waiting ({seconds} s) on the accessibility bus for: {what}")


def nodes(root, role):
    return pyatspi.findAllDescendants(root, lambda node: node.getRole() == role)


def frame_named(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        for child in app or []:
            if child is not None and child.name == name:
                return child
    return None


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def main():
    failures = []
    frame = wait_for(lambda: frame_named(TITLE), TITLE)
    fields = {node.name: node for node in nodes(frame, pyatspi.ROLE_TEXT)}
    buttons = {node.name: node for node in nodes(frame, pyatspi.ROLE_PUSH_BUTTON)}
    if sorted(fields) != sorted(FIELDS):
        failures.append(f"fields are named {sorted(fields)}")
    if sorted(buttons) != sorted(BUTTONS):
        failures.append(f"buttons are named {sorted(buttons)}")
    label = fields["区码"].getRelationSet() if "区码" in fields else []
    if not any(r.getRelationType() == pyatspi.RELATION_LABELLED_BY for r in label):
        failures.append("区码 is labelled by nothing")

    if not failures:
        fields["汉字"].queryEditableText().setTextContents("啊")
        buttons["汉字组 转换"].queryAction().doAction(0)
        wait_for(lambda: text_of(fields["区码"]) == "10", "区码 filled in after 汉字组 转换")
        got = [text_of(fields[name]) for name in FIELDS]
        if got != ["10", "01", "B0", "A1", "啊", "1410", "CCG", "02", "02", "06"]:
            failures.append(f"after 汉字组 转换 the fields read {got}")

        fields["十进"].queryEditableText().setTextContents("x")
        buttons["顺序组 十转换"].queryAction().doAction(0)
        box = wait_for(lambda: frame_named(TITLE + "(Quimbrel)"), "the message box")
        spoken = [node.name for node in pyatspi.findAllDescendants(box, lambda node: True)]
        if "十进制数据有误!" not in spoken + [box.description]:
            failures.append(f"the message box reads {spoken}")
        ok = [node for node in nodes(box, pyatspi.ROLE_PUSH_BUTTON) if node.name == "OK"]
        if ok:
            ok[0].queryAction().doAction(0)

    for failure in failures:
        print(failure, file=sys.stderr)
    print(f"{0 if failures else 1} passed, {1 if failures else 0} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
