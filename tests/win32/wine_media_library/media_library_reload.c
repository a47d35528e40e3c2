/* Wine's msvfw32.dll, loaded and unloaded by a program with none of our code, as a host
   that loaded it with each load of a library would. Two faults show:
     media_library_reload handles   each load leaves kernel handles open (registry keys);
                                    prints the count after 10 and after 200 loads
     media_library_reload class     a media window made, the library unloaded and loaded
                                    again at another address: MCIWndCreateA fails with
                                    1410 (ERROR_CLASS_ALREADY_EXISTS), the class having
                                    outlived the library that registered it
   Built to be run by hand under Wine. */
#include <windows.h>

#include <stdio.h>
#include <string.h>

typedef HWND(WINAPIV* CreateFn)(HWND, HINSTANCE, DWORD, LPCSTR);

static long KernelHandles(void) {
    long n = 0;
    DWORD dwFlags = 0;
    UINT_PTR v;
    for (v = 4; v < 0x10000; v += 4) {
        n += GetHandleInformation((HANDLE)v, &dwFlags) != FALSE;
    }
    return n;
}

static int Handles(void) {
    int i;
    for (i = 1; i <= 200; ++i) {
        HMODULE h = LoadLibraryA("msvfw32.dll");
        if (h == NULL) {
            printf("msvfw32.dll does not load\n");
            return 1;
        }
        FreeLibrary(h);
        if (i == 10 || i == 200) {
            printf("after %3d loads: %ld kernel handles\n", i, KernelHandles());
        }
    }
    return 0;
}

static int Class(void) {
    int i;
    for (i = 0; i < 2; ++i) {
        HMODULE h = LoadLibraryA("msvfw32.dll");
        CreateFn pfnCreate = (CreateFn)(void*)GetProcAddress(h, "MCIWndCreateA");
        HWND hWnd;
        SetLastError(0);
        hWnd = pfnCreate(HWND_MESSAGE, GetModuleHandleA(NULL), WS_CHILD | 0x4000 /* no error box */,
                         NULL);
        printf("load %d at %p: media window %p, error %lu\n", i + 1, (void*)h, (void*)hWnd,
               GetLastError());
        if (hWnd != NULL) {
            SendMessageA(hWnd, WM_CLOSE, 0, 0);
        }
        FreeLibrary(h);
        /* Keeps the next load from landing where this one was. */
        VirtualAlloc(h, 0x10000, MEM_RESERVE, PAGE_NOACCESS);
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc > 1 && strcmp(argv[1], "handles") == 0) {
        return Handles();
    }
    if (argc > 1 && strcmp(argv[1], "class") == 0) {
        return Class();
    }
    printf("usage: media_library_reload handles|class\n");
    return 2;
}
