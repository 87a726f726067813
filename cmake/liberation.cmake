# Liberation Sans, the Latin face the window's layout was measured with, for builds that carry
# it themselves (the page, the Windows tests' font folder). fonts-liberation2 keeps it in
# liberation2/ on Debian 12; on Debian 13 it hands it to fonts-liberation, in liberation/.
find_path(PINLOOM_LIBERATION_DIR LiberationSans-Regular.ttf
          PATHS /usr/share/fonts/truetype/liberation2 /usr/share/fonts/truetype/liberation
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
