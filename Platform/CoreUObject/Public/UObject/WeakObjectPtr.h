#pragma once

#include "CoreMinimal.h"

class FArchive;
class UObject;

/** A reference that does not keep its object alive and reads null once the object is destroyed or removed. */
struct FWeakObjectPtr
{
	FWeakObjectPtr() = default;
	FWeakObjectPtr(std::nullptr_t) {}
	FWeakObjectPtr(const UObject* Object) { *this = Object; }

	COREUOBJECT_API FWeakObjectPtr& operator=(const UObject* Object);
	void Reset() { ObjectIndex = INDEX_NONE; ObjectSerialNumber = 0; }

	/** The object, or null when it is gone (or removed, unless bEvenIfGarbage). */
	COREUOBJECT_API UObject* Get(bool bEvenIfGarbage = false) const;
	bool IsValid(bool bEvenIfGarbage = false) const { return Get(bEvenIfGarbage) != nullptr; }
	/** True when the pointer was set and its object is gone. */
	COREUOBJECT_API bool IsStale(bool bIncludingGarbage = true) const;
	bool IsExplicitlyNull() const { return ObjectIndex == INDEX_NONE; }
	/** Hands the archive the object as a plain reference (an object a saved package names); a loading archive sets it. */
	COREUOBJECT_API void Serialize(FArchive& Ar);

	bool operator==(const FWeakObjectPtr& Other) const { return ObjectIndex == Other.ObjectIndex && ObjectSerialNumber == Other.ObjectSerialNumber; }
	bool operator!=(const FWeakObjectPtr& Other) const { return !(*this == Other); }
	friend uint32 GetTypeHash(const FWeakObjectPtr& Ptr) { return HashCombine(GetTypeHash(Ptr.ObjectIndex), GetTypeHash(Ptr.ObjectSerialNumber)); }

private:
	int32 ObjectIndex = INDEX_NONE;
	int32 ObjectSerialNumber = 0;
};

inline FArchive& operator<<(FArchive& Ar, FWeakObjectPtr& Value)
{
	Value.Serialize(Ar);
	return Ar;
}
