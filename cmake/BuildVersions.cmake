# FW_BUILT_WITH: the Qt and browser engine the program is built with, for
# `folioweaver --version`, which so names them without loading any Qt library. The window's
# about box names the ones it runs on.
#
# The engine's Chromium version has no macro in the headers: a small program asks the
# engine once, when the build is configured. Without an answer it is left out.
if(NOT DEFINED FW_CHROMIUM_VERSION)
    set(source ${CMAKE_BINARY_DIR}/chromium-version/ChromiumVersion.cpp)
    file(WRITE ${source} "#include <cstdio>
const char* qWebEngineChromiumVersion() noexcept;
int main() { std::puts(qWebEngineChromiumVersion()); }
")
    try_run(run_status compiled ${CMAKE_BINARY_DIR}/chromium-version ${source}
            LINK_LIBRARIES Qt6::WebEngineCore
            RUN_OUTPUT_STDOUT_VARIABLE answer)
    string(STRIP "${answer}" answer)
    if(NOT compiled OR NOT answer MATCHES "^[0-9][0-9.]*$")
        set(answer "")
    endif()
    set(FW_CHROMIUM_VERSION "${answer}" CACHE INTERNAL "the browser engine's Chromium version")
endif()
set(FW_BUILT_WITH "Qt ${Qt6Core_VERSION}, Qt WebEngine ${Qt6WebEngineCore_VERSION}")
if(FW_CHROMIUM_VERSION)
    string(APPEND FW_BUILT_WITH " (Chromium ${FW_CHROMIUM_VERSION})")
endif()
