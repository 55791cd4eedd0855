// Inside the window layer only: reaching the windows of the running copy of the program.
// A remote window is a local handle whose record names the other process's handle; each
// call is one request over the local socket, answered by the other copy's queue.
#pragma once

#include "foundation/win/window.h"

#include <QString>

#include <string>

LRESULT RemoteQuery(HWND hwnd, const std::string& operation);
std::string RemoteQueryText(HWND hwnd, const std::string& operation);
HWND RemoteFindWindow(LPCSTR className, LPCSTR title);
LRESULT RemoteSend(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool wait);
// Where the first copy of the program named at InstanceStart listens.
QString InstanceSocketPath();
// The first copy answers requests from the queue's pump (nothing to do for a later copy).
void InstanceServeRequests();
