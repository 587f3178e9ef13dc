#include "app/GameApp.h"
#include "platform/backend/sdl/SdlBackend.h"

int main() {
  platform::SdlBackend backend;
  platform::InstallBackend(&backend);
  return app::RunGame();
}
