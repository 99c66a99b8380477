/*
 * Wraps a soft path in pointer-like types: one untyped, one typed by object class and one for
 * class objects. Each holds just the path and looks the object up again on every Get, so the
 * answer can change as objects are loaded or destroyed. The typed wrappers check the type on the
 * way out, so a mismatch reads as null while the path stays set.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/Class.h"
#include "Templates/Casts.h"

/** A soft reference: a path, resolved to the object when it is in memory. */
struct FSoftObjectPtr
{
	FSoftObjectPtr() = default;
	FSoftObjectPtr(const FSoftObjectPath& InPath) : ObjectPath(InPath) {}
	/* Keeps the object's path and no reference to the object, so this does not keep it alive. */
	FSoftObjectPtr(const UObject* Object) : ObjectPath(Object) {}

	UObject* Get() const { return ObjectPath.ResolveObject(); }
	UObject* LoadSynchronous() const { return ObjectPath.TryLoad(); }
	const FSoftObjectPath& ToSoftObjectPath() const { return ObjectPath; }
	/* Hands out the stored path itself: writing through it retargets this pointer. */
	FSoftObjectPath& GetUniqueID() { return ObjectPath; }
	bool IsNull() const { return ObjectPath.IsNull(); }
	bool IsValid() const { return Get() != nullptr; }
	/* A path is set but its object is not in memory, the case where LoadSynchronous may still
	   help. */
	bool IsPending() const { return !IsNull() && !IsValid(); }
	void Reset() { ObjectPath.Reset(); }

	bool operator==(const FSoftObjectPtr& Other) const { return ObjectPath == Other.ObjectPath; }
	friend uint32 GetTypeHash(const FSoftObjectPtr& Ptr) { return GetTypeHash(Ptr.ObjectPath); }

private:
	FSoftObjectPath ObjectPath;
};

template <class T = UObject>
struct TSoftObjectPtr
{
	TSoftObjectPtr() = default;
	TSoftObjectPtr(std::nullptr_t) {}
	TSoftObjectPtr(const FSoftObjectPath& InPath) : SoftObjectPtr(InPath) {}
	/* Pointers to unrelated types are rejected at compile time. The cast needs U's full
	   definition, as a forward declaration does not show that it derives from UObject. */
	template <class U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TSoftObjectPtr(U* Object) : SoftObjectPtr(static_cast<const UObject*>(Object)) {}

	T* Get() const { return Cast<T>(SoftObjectPtr.Get()); }
	T* LoadSynchronous() const { return Cast<T>(SoftObjectPtr.LoadSynchronous()); }
	const FSoftObjectPath& ToSoftObjectPath() const { return SoftObjectPtr.ToSoftObjectPath(); }
	FString ToString() const { return ToSoftObjectPath().ToString(); }
	FString GetAssetName() const { return ToSoftObjectPath().GetAssetName(); }
	FString GetLongPackageName() const { return ToSoftObjectPath().GetLongPackageName(); }
	bool IsNull() const { return SoftObjectPtr.IsNull(); }
	/* Uses the typed Get, while IsPending asks the untyped pointer: an object in memory of the
	   wrong type is neither valid, pending nor null. */
	bool IsValid() const { return Get() != nullptr; }
	bool IsPending() const { return SoftObjectPtr.IsPending(); }
	void Reset() { SoftObjectPtr.Reset(); }

	bool operator==(const TSoftObjectPtr& Other) const { return SoftObjectPtr == Other.SoftObjectPtr; }
	friend uint32 GetTypeHash(const TSoftObjectPtr& Ptr) { return GetTypeHash(Ptr.SoftObjectPtr); }

private:
	FSoftObjectPtr SoftObjectPtr;
};

template <class T = UObject>
struct TSoftClassPtr
{
	TSoftClassPtr() = default;
	TSoftClassPtr(std::nullptr_t) {}
	TSoftClassPtr(const FSoftObjectPath& InPath) : SoftObjectPtr(InPath) {}
	/* Accepts any class, related to T or not; the test against T comes in Get and LoadSynchronous. */
	TSoftClassPtr(const UClass* Class) : SoftObjectPtr(static_cast<const UObject*>(Class)) {}

	UClass* Get() const
	{
		UClass* Class = Cast<UClass>(SoftObjectPtr.Get());
		/* T itself passes as well as its subclasses; an object that is no class is already null
		   from the cast. */
		return Class && Class->IsChildOf(T::StaticClass()) ? Class : nullptr;
	}
	UClass* LoadSynchronous() const
	{
		UClass* Class = Cast<UClass>(SoftObjectPtr.LoadSynchronous());
		return Class && Class->IsChildOf(T::StaticClass()) ? Class : nullptr;
	}
	const FSoftObjectPath& ToSoftObjectPath() const { return SoftObjectPtr.ToSoftObjectPath(); }
	FString ToString() const { return ToSoftObjectPath().ToString(); }
	bool IsNull() const { return SoftObjectPtr.IsNull(); }
	bool IsValid() const { return Get() != nullptr; }
	void Reset() { SoftObjectPtr.Reset(); }

	bool operator==(const TSoftClassPtr& Other) const { return SoftObjectPtr == Other.SoftObjectPtr; }
	friend uint32 GetTypeHash(const TSoftClassPtr& Ptr) { return GetTypeHash(Ptr.SoftObjectPtr); }

private:
	FSoftObjectPtr SoftObjectPtr;
};
