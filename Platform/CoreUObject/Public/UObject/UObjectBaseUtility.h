#pragma once

#include "CoreMinimal.h"
#include "UObject/UObjectBase.h"

class UClass;
class UObject;
class UPackage;

/** What every object can answer from its identity alone: flags, names and paths, outers, and class tests. */
class UObjectBaseUtility : public UObjectBase
{
public:
	UObjectBaseUtility() = default;
	UObjectBaseUtility(EObjectFlags InFlags) : UObjectBase(InFlags) {}

	// Flags.
	FORCEINLINE void SetFlags(EObjectFlags NewFlags) { ObjectFlags |= NewFlags; }
	FORCEINLINE void ClearFlags(EObjectFlags FlagsToClear) { ObjectFlags &= ~FlagsToClear; }
	FORCEINLINE bool HasAnyFlags(EObjectFlags FlagsToCheck) const { return (GetFlags() & FlagsToCheck) != 0; }
	FORCEINLINE bool HasAllFlags(EObjectFlags FlagsToCheck) const { return (GetFlags() & FlagsToCheck) == FlagsToCheck; }

	FORCEINLINE void MarkAsGarbage() { SetFlags(RF_MirroredGarbage); }
	FORCEINLINE void ClearGarbage() { ClearFlags(RF_MirroredGarbage); }
	FORCEINLINE void AddToRoot() { SetFlags(RF_MarkAsRootSet); }
	FORCEINLINE void RemoveFromRoot() { ClearFlags(RF_MarkAsRootSet); }
	FORCEINLINE bool IsRooted() const { return HasAnyFlags(RF_MarkAsRootSet); }
	FORCEINLINE EInternalObjectFlags GetInternalFlags() const
	{
		return (HasAnyFlags(RF_MirroredGarbage) ? EInternalObjectFlags::Garbage : EInternalObjectFlags::None)
			| (HasAnyFlags(RF_MarkAsNative) ? EInternalObjectFlags::Native : EInternalObjectFlags::None)
			| (HasAnyFlags(RF_MarkAsRootSet) ? EInternalObjectFlags::RootSet : EInternalObjectFlags::None);
	}
	FORCEINLINE bool HasAnyInternalFlags(EInternalObjectFlags FlagsToCheck) const { return EnumHasAnyFlags(GetInternalFlags(), FlagsToCheck); }

	// Names.
	/** The class name, a space and the path name. */
	COREUOBJECT_API FString GetFullName(const UObject* StopOuter = nullptr) const;
	/** "/Game/Folder/Asset.Asset:SubObject.Inner": "." below a package and ":" after a top-level object. */
	COREUOBJECT_API FString GetPathName(const UObject* StopOuter = nullptr) const;
	FORCEINLINE FString GetName() const { return GetFName().ToString(); }

	// Outers and package.
	/** The object directly inside the package that holds this one (this object when it is such). */
	COREUOBJECT_API UObject* GetOutermostObject() const;
	COREUOBJECT_API UPackage* GetPackage() const;
	COREUOBJECT_API UPackage* GetOutermost() const;
	/** Marks the package that holds this object as needing a save. */
	COREUOBJECT_API bool MarkPackageDirty() const;
	COREUOBJECT_API bool IsTemplate(EObjectFlags TemplateTypes = RF_ArchetypeObject | RF_ClassDefaultObject) const;
	COREUOBJECT_API UObject* GetTypedOuter(UClass* Target) const;
	template <typename T>
	T* GetTypedOuter() const
	{
		return static_cast<T*>(GetTypedOuter(T::StaticClass()));
	}
	COREUOBJECT_API bool IsIn(const UObject* SomeOuter) const;
	COREUOBJECT_API bool IsInOuter(const UObject* SomeOuter) const;

private:
	// UClass is not complete here: the template puts off naming its members until a class test is compiled.
	template <typename ClassType>
	static FORCEINLINE bool IsChildOfWorkaround(const ClassType* ObjClass, const ClassType* TestCls)
	{
		return ObjClass && ObjClass->IsChildOf(TestCls);
	}

public:
	// Class tests.
	template <typename OtherClassType>
	FORCEINLINE bool IsA(OtherClassType SomeBase) const
	{
		const UClass* SomeBaseClass = SomeBase;
		const UClass* ThisClass = GetClass();
		return IsChildOfWorkaround(ThisClass, SomeBaseClass);
	}
	template <class T>
	bool IsA() const
	{
		return IsA(T::StaticClass());
	}

	/**
	 * Where this object implements the interface: the object itself for an interface implemented in a
	 * Blueprint, the C++ interface base for a native one; null when it does not implement it.
	 */
	COREUOBJECT_API void* GetInterfaceAddress(UClass* InterfaceClass);
};

/** The object's name, or "None" without an object. */
FORCEINLINE FString GetNameSafe(const UObjectBaseUtility* Object)
{
	return Object ? Object->GetName() : FString(TEXT("None"));
}

/** The object's path name, or "None" without an object. */
FORCEINLINE FString GetPathNameSafe(const UObjectBaseUtility* Object)
{
	return Object ? Object->GetPathName() : FString(TEXT("None"));
}

/** The object's full name, or "None" without an object or its class. */
FORCEINLINE FString GetFullNameSafe(const UObjectBaseUtility* Object)
{
	return Object && Object->GetClass() ? Object->GetFullName() : FString(TEXT("None"));
}
