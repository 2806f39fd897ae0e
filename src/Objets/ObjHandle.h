#pragma once
// A system handle (a file descriptor here) held by a reference-counted object, closed when the last reference
// goes or when another handle replaces it.

#include "Objets/ObjetInterfacable.h"

#include <cstdint>

using THandle = intptr_t;
inline constexpr THandle INVALID_HANDLE_VALUE = -1;

struct IHandle : IInterface {
  ORQ_INTERFACE(IHandle, IInterface, "{AD9C2B7A-7D89-4872-9E95-5E5D01FB0FC9}")
  virtual THandle GetHandle() = 0;
  // Closes the held handle (unless it is the same or invalid) and keeps the new one.
  virtual void SetHandle(THandle handle) = 0;
};

class TObjHandle : public TObjetInterfacable, public IHandle {
  ORQ_INTERFACES(TObjHandle, TObjetInterfacable, IHandle)
 public:
  explicit TObjHandle(THandle handle) : TObjetInterfacable(TLiberation::AuDernierRelease), FHandle(handle) {}
  ~TObjHandle() override;

  THandle GetHandle() override { return FHandle; }
  void SetHandle(THandle handle) override;

 private:
  THandle FHandle;
};

IPtr<IHandle> CreerHandle(THandle handle);
