#include "Objets/ObjHandle.h"

#include <unistd.h>

TObjHandle::~TObjHandle() { SetHandle(INVALID_HANDLE_VALUE); }

void TObjHandle::SetHandle(THandle handle) {
  if (handle == FHandle) return;
  // A failed close leaves nothing to do: the handle is given up either way.
  if (FHandle != INVALID_HANDLE_VALUE) ::close(static_cast<int>(FHandle));
  FHandle = handle;
}

IPtr<IHandle> CreerHandle(THandle handle) { return IPtr<IHandle>(CreerInterface<TObjHandle>(handle)); }
