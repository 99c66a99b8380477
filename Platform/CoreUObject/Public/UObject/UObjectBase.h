#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"

class UClass;
class UObject;

namespace UE::CoreUObject::Private
{
	struct FObjectInternals;
}

/**
 * The identity every object has: its class, name, outer and flags, and its slot in the object table. The object
 * system sets these (see FObjectInternals); classes read them through the accessors.
 */
class UObjectBase
{
	friend class UObjectBaseUtility;
	friend struct UE::CoreUObject::Private::FObjectInternals;

protected:
	UObjectBase() = default;
	/** The class objects of intrinsic classes start with their flags; the rest of their identity comes later. */
	COREUOBJECT_API UObjectBase(EObjectFlags InFlags);

public:
	COREUOBJECT_API virtual ~UObjectBase();

	/** True while the object holds its slot in the object table. */
	COREUOBJECT_API bool IsValidLowLevel() const;
	COREUOBJECT_API bool IsValidLowLevelFast(bool bRecursive = true) const;

	FORCEINLINE uint32 GetUniqueID() const { return static_cast<uint32>(InternalIndex); }
	/** The object's slot in the object table, INDEX_NONE once it has left it. */
	FORCEINLINE int32 GetInternalIndex() const { return InternalIndex; }
	FORCEINLINE UClass* GetClass() const { return ClassPrivate; }
	FORCEINLINE UObject* GetOuter() const { return OuterPrivate; }
	FORCEINLINE FName GetFName() const { return NamePrivate; }
	FORCEINLINE EObjectFlags GetFlags() const { return ObjectFlags; }

	/** Counts one strong reference to the object: an object with any is a garbage-collection root. */
	COREUOBJECT_API void AddRef() const;
	COREUOBJECT_API void ReleaseRef() const;

private:
	EObjectFlags ObjectFlags = RF_NoFlags;
	int32 InternalIndex = INDEX_NONE;
	UClass* ClassPrivate = nullptr;
	FName NamePrivate;
	UObject* OuterPrivate = nullptr;
};

/** True once the object system is set up: the native types are registered and the catalogue is read. */
COREUOBJECT_API bool UObjectInitialized();
