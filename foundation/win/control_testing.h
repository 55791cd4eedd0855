// For the tests of the controls and dialogs: a parent window that notes what its controls
// tell it, and a script of steps run one at a time whenever the queue has gone idle (inside
// a modal loop too), so a test can act and look while a dialog is up.
#pragma once

#include "foundation/win/control_qt.h"
#include "foundation/win/dialog.h"
#include "foundation/win/dlgdir.h"
#include "foundation/win/testkit.h"
#include "foundation/win/win.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <functional>
#include <string>
#include <vector>

struct Notice {
    UINT message;  // WM_COMMAND, WM_VSCROLL, WM_HSCROLL or WM_DRAWITEM
    int id;        // the control's identifier (WM_COMMAND, WM_DRAWITEM)
    HWND control;
    WORD code;     // notification or scroll code; the action for WM_DRAWITEM
    int position;  // scroll position; the state for WM_DRAWITEM
    RECT rect;     // the item rectangle of WM_DRAWITEM
};

inline std::vector<Notice>& Notices()
{
    static std::vector<Notice> notices;
    return notices;
}

// Called for every WM_DRAWITEM after it is noted, with the DC still valid.
inline std::function<void(const DRAWITEMSTRUCT&)>& DrawItemHook()
{
    static std::function<void(const DRAWITEMSTRUCT&)> hook;
    return hook;
}

inline LRESULT CONTROLTESTPARENTPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        Notices().push_back({message, int(wParam), HWND(LOWORD(lParam)), HIWORD(lParam), 0, {}});
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        Notices().push_back(
            {message, 0, HWND(HIWORD(lParam)), WORD(wParam), int16_t(LOWORD(lParam)), {}});
        return 0;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        Notices().push_back({message, int(item->CtlID), item->hwndItem, WORD(item->itemAction),
                             int(item->itemState), item->rcItem});
        if (DrawItemHook())
            DrawItemHook()(*item);
        return TRUE;
    }
    default: return DefMDIChildProc(hwnd, message, wParam, lParam);
    }
}

// The notices of one kind and control, in order.
inline std::vector<Notice> NoticesOf(UINT message, HWND control)
{
    std::vector<Notice> out;
    for (const Notice& n : Notices())
        if (n.message == message && n.control == control)
            out.push_back(n);
    return out;
}

inline std::vector<WORD> CodesOf(UINT message, HWND control)
{
    std::vector<WORD> out;
    for (const Notice& n : NoticesOf(message, control))
        out.push_back(n.code);
    return out;
}

// A frame with one MDI child of the noting class, 500 x 400, to hold controls.
class ControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestKitReset();
        Notices().clear();
        DrawItemHook() = nullptr;
        TestKitStartFrame();
        TestKitRegisterClass("ControlTest Parent", CONTROLTESTPARENTPROC, 0, 0,
                             GetSysColorBrush(COLOR_WINDOW));
        parent = TestKitCreateChild("ControlTest Parent", "Controls", 0, 0, 500, 400);
        TestKitRunUntilIdle();
    }
    void TearDown() override
    {
        DrawItemHook() = nullptr;
        TestKitReset();
    }
    HWND Make(LPCSTR className, LPCSTR text, DWORD style, int x, int y, int cx, int cy, int id)
    {
        HWND h = CreateWindow(className, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, parent,
                              HMENU(WORD(id)), INSTANCE_THIS, nullptr);
        TestKitRunUntilIdle();
        return h;
    }
    HWND parent = 0;
};

// Steps run one after the other, each when the queue has nothing else to do (a timer fires
// only then), inside whatever loop runs, a modal one included.
struct IdleScriptState {
    std::vector<std::function<void()>> steps;
    size_t next = 0;
    HWND window = 0;
};

inline IdleScriptState& IdleScriptNow()
{
    static IdleScriptState state;
    return state;
}

inline LRESULT IDLESCRIPTPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_TIMER)
        return DefWindowProc(hwnd, message, wParam, lParam);
    IdleScriptState& s = IdleScriptNow();
    if (s.next >= s.steps.size()) {
        KillTimer(hwnd, 1);
        return 0;
    }
    std::function<void()> step = s.steps[s.next++];
    step();
    return 0;
}

inline void IdleScriptStart(std::vector<std::function<void()>> steps)
{
    IdleScriptState& s = IdleScriptNow();
    if (IsWindow(s.window))
        DestroyWindow(s.window);
    TestKitRegisterClass("ControlTest Script", IDLESCRIPTPROC);
    s.steps = std::move(steps);
    s.next = 0;
    s.window =
        CreateWindow("ControlTest Script", "", WS_POPUP, 0, 0, 1, 1, 0, 0, INSTANCE_THIS, nullptr);
    SetTimer(s.window, 1, 1, nullptr);
}

inline bool IdleScriptFinished()
{
    const IdleScriptState& s = IdleScriptNow();
    return s.next >= s.steps.size();
}
