#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"

// Names one binding of a delegate, so that a multicast delegate can remove it later.
class FDelegateHandle
{
public:
	enum EGenerateNewHandleType
	{
		GenerateNewHandle
	};

	FDelegateHandle() : ID(0) {}
	explicit FDelegateHandle(EGenerateNewHandleType) : ID(GenerateNewID()) {}

	bool IsValid() const { return ID != 0; }
	void Reset() { ID = 0; }
	bool operator==(const FDelegateHandle& Rhs) const { return ID == Rhs.ID; }
	bool operator!=(const FDelegateHandle& Rhs) const { return ID != Rhs.ID; }
	friend uint32 GetTypeHash(const FDelegateHandle& Key) { return GetTypeHash(Key.ID); }

private:
	// One counter for the whole process, so handles made in different modules never meet.
	static CORE_API uint64 GenerateNewID();

	uint64 ID;
};

/** The object a delegate is bound to, as delegates and their users compare it. */
using FDelegateUserObjectConst = const void*;

// What every binding of a delegate answers, whatever its signature.
class IDelegateInstance
{
public:
	virtual ~IDelegateInstance() = default;

	// Whether the binding is to this object (its raw address, whatever kind of binding).
	virtual bool HasSameObject(const void* InUserObject) const = 0;
	// Whether the object bound to is still alive, so that the binding may be called.
	virtual bool IsSafeToExecute() const = 0;
	virtual FDelegateHandle GetHandle() const = 0;
};
