#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"
#include <new>

class UObject;
class UClass;
class UPackage;
struct FObjectInstancingGraph;
class FLinkerInstancingContext;
class UPackageMap;
class FArchive;

/**
 * Identity of the object under construction. NewObject pushes one before it runs the class's native
 * constructor; UObject's constructor reads it. Nested construction (default subobjects) stacks.
 */
class FObjectInitializer
{
public:
	COREUOBJECT_API FObjectInitializer(void* InMemory, UClass* InClass, FName InName, UObject* InOuter, EObjectFlags InFlags);
	COREUOBJECT_API ~FObjectInitializer();
	FObjectInitializer(const FObjectInitializer&) = delete;
	FObjectInitializer& operator=(const FObjectInitializer&) = delete;

	/** The initializer of the innermost construction in progress on this thread. */
	COREUOBJECT_API static FObjectInitializer& Get();

	UObject* GetObj() const { return static_cast<UObject*>(Memory); }
	void* GetMemory() const { return Memory; }
	UClass* GetClass() const { return Class; }
	FName GetName() const { return Name; }
	UObject* GetOuter() const { return Outer; }
	EObjectFlags GetFlags() const { return Flags; }

	template <typename TReturnType>
	TReturnType* CreateDefaultSubobject(UObject* SubobjectOuter, FName SubobjectName, bool bTransient = false) const
	{
		return static_cast<TReturnType*>(CreateDefaultSubobject(SubobjectOuter, SubobjectName, TReturnType::StaticClass(), bTransient));
	}
	COREUOBJECT_API UObject* CreateDefaultSubobject(UObject* SubobjectOuter, FName SubobjectName, UClass* ReturnType, bool bTransient) const;

private:
	void* Memory;
	UClass* Class;
	FName Name;
	UObject* Outer;
	EObjectFlags Flags;
	FObjectInitializer* Previous;
};

namespace UE::CoreUObject::Private
{
	struct FObjectInternals;
}

struct FStaticConstructObjectParameters
{
	const UClass* Class = nullptr;
	UObject* Outer = nullptr;
	FName Name;
	EObjectFlags SetFlags = RF_NoFlags;
	/** An object of the same class (or a superclass) whose property values the new object copies. */
	UObject* Template = nullptr;

	explicit FStaticConstructObjectParameters(const UClass* InClass) : Class(InClass) {}
};

enum class EFindFirstObjectOptions : uint32
{
	None = 0,
	ExactClass = 1 << 1,
	NativeFirst = 1 << 2,
	EnsureIfAmbiguous = 1 << 3,
};
ENUM_CLASS_FLAGS(EFindFirstObjectOptions)

enum class EUniqueObjectNameOptions : uint32 { None = 0, GloballyUnique = 1 << 1 };
ENUM_CLASS_FLAGS(EUniqueObjectNameOptions)

/** Keep objects with these flags (and what they reference) when collecting garbage in the editor. */
#define GARBAGE_COLLECTION_KEEPFLAGS RF_Standalone

COREUOBJECT_API UObject* StaticConstructObject_Internal(const FStaticConstructObjectParameters& Params);

COREUOBJECT_API UPackage* GetTransientPackage();
COREUOBJECT_API UObject* GetTransientPackageAsObject();

template <class T>
T* NewObject(UObject* Outer, const UClass* Class, FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags, UObject* Template = nullptr,
	bool bCopyTransientsFromClassDefaults = false, FObjectInstancingGraph* InInstanceGraph = nullptr, UPackage* InExternalPackage = nullptr)
{
	FStaticConstructObjectParameters Params(Class);
	Params.Outer = Outer;
	Params.Name = Name;
	Params.SetFlags = Flags;
	Params.Template = Template;
	return static_cast<T*>(StaticConstructObject_Internal(Params));
}

template <class T>
T* NewObject(UObject* Outer = GetTransientPackageAsObject())
{
	return NewObject<T>(Outer, T::StaticClass());
}

template <class T>
T* NewObject(UObject* Outer, FName Name, EObjectFlags Flags = RF_NoFlags, UObject* Template = nullptr, bool bCopyTransientsFromClassDefaults = false,
	FObjectInstancingGraph* InInstanceGraph = nullptr, UPackage* InExternalPackage = nullptr)
{
	return NewObject<T>(Outer, T::StaticClass(), Name, Flags, Template, bCopyTransientsFromClassDefaults, InInstanceGraph, InExternalPackage);
}

/**
 * Finds an object in memory, never loading. With a null outer, Name is a full object path
 * ("/Game/Pkg.Asset:Sub"); with an outer, a name or a relative path under it.
 */
COREUOBJECT_API UObject* StaticFindObject(UClass* Class, UObject* InOuter, const TCHAR* Name, bool ExactClass = false);
/** Finds the object of that name directly inside InOuter, never one with any of the exclusive flags. */
COREUOBJECT_API UObject* StaticFindObjectFast(UClass* Class, UObject* InOuter, FName InName, bool bExactClass = false, EObjectFlags ExclusiveFlags = RF_NoFlags,
	EInternalObjectFlags ExclusiveInternalFlags = EInternalObjectFlags::None);
/** Finds the first object of the class with that short name in any package; with NativeFirst, /Script objects win. */
COREUOBJECT_API UObject* StaticFindFirstObject(UClass* Class, const TCHAR* Name, EFindFirstObjectOptions Options = EFindFirstObjectOptions::None,
	ELogVerbosity::Type AmbiguousMessageVerbosity = ELogVerbosity::NoLogging, const TCHAR* InCurrentOperation = nullptr);

/** Finds the object in memory or loads the package that holds it from disk. Misses are silent and return null. */
COREUOBJECT_API UObject* StaticLoadObject(UClass* Class, UObject* InOuter, const TCHAR* Name, const TCHAR* Filename = nullptr, uint32 LoadFlags = LOAD_None,
	UPackageMap* Sandbox = nullptr, bool bAllowObjectReconciliation = true, const FLinkerInstancingContext* InstancingContext = nullptr);
COREUOBJECT_API UClass* StaticLoadClass(UClass* BaseClass, UObject* InOuter, const TCHAR* Name, const TCHAR* Filename = nullptr, uint32 LoadFlags = LOAD_None,
	UPackageMap* Sandbox = nullptr);

template <class T>
T* FindObject(UObject* Outer, const TCHAR* Name, bool ExactClass = false)
{
	return static_cast<T*>(StaticFindObject(T::StaticClass(), Outer, Name, ExactClass));
}

template <class T>
T* FindObjectChecked(UObject* Outer, const TCHAR* Name, bool ExactClass = false)
{
	T* Result = FindObject<T>(Outer, Name, ExactClass);
	check(Result);
	return Result;
}

template <class T>
T* FindObjectFast(UObject* Outer, FName Name, bool ExactClass = false)
{
	return static_cast<T*>(StaticFindObjectFast(T::StaticClass(), Outer, Name, ExactClass));
}

template <class T>
T* FindFirstObject(const TCHAR* Name, EFindFirstObjectOptions Options = EFindFirstObjectOptions::None,
	ELogVerbosity::Type AmbiguousMessageVerbosity = ELogVerbosity::NoLogging, const TCHAR* InCurrentOperation = nullptr)
{
	return static_cast<T*>(StaticFindFirstObject(T::StaticClass(), Name, Options, AmbiguousMessageVerbosity, InCurrentOperation));
}

template <class T>
T* LoadObject(UObject* Outer, const TCHAR* Name, const TCHAR* Filename = nullptr, uint32 LoadFlags = LOAD_None, UPackageMap* Sandbox = nullptr,
	const FLinkerInstancingContext* InstancingContext = nullptr)
{
	return static_cast<T*>(StaticLoadObject(T::StaticClass(), Outer, Name, Filename, LoadFlags, Sandbox, true, InstancingContext));
}

template <class T>
UClass* LoadClass(UObject* Outer, const TCHAR* Name, const TCHAR* Filename = nullptr, uint32 LoadFlags = LOAD_None, UPackageMap* Sandbox = nullptr)
{
	return StaticLoadClass(T::StaticClass(), Outer, Name, Filename, LoadFlags, Sandbox);
}

/** Finds or makes the package of that long name. */
COREUOBJECT_API UPackage* CreatePackage(const TCHAR* PackageName);
COREUOBJECT_API UPackage* FindPackage(UObject* InOuter, const TCHAR* PackageName);
/** Loads the package from its file under its mount point; null (with a log line) when that fails. */
COREUOBJECT_API UPackage* LoadPackage(UPackage* InOuter, const TCHAR* InLongPackageName, uint32 LoadFlags, FArchive* InReaderOverride = nullptr,
	const FLinkerInstancingContext* InstancingContext = nullptr);

/**
 * Deep-copies an asset into another package as DestName (its own name when none): the copy holds everything the
 * source's package saves along with it (subobjects, and objects beside it such as a Blueprint's generated class,
 * which take the new name), and its references to those point at the copies. Here the source must sit directly in
 * its package and DestOuter be a package without an object of that name; otherwise null, with a log line.
 */
COREUOBJECT_API UObject* StaticDuplicateObject(UObject const* SourceObject, UObject* DestOuter, const FName DestName = NAME_None);

template <class T>
T* DuplicateObject(T const* SourceObject, UObject* Outer, const FName Name = NAME_None)
{
	return static_cast<T*>(StaticDuplicateObject(SourceObject, Outer, Name));
}

/** BaseName (the class name when none) numbered with the class's next number not taken in Outer: "<plain part>_<N>". */
COREUOBJECT_API FName MakeUniqueObjectName(UObject* Outer, const UClass* Class, FName BaseName = NAME_None,
	EUniqueObjectNameOptions Options = EUniqueObjectNameOptions::None);

/**
 * Destroys every object that no root reaches: roots are objects with KeepFlags, the root set, strong
 * object pointers and open or recorded undo steps; references are followed through outers, classes,
 * reflected properties and AddReferencedObjects.
 */
COREUOBJECT_API void CollectGarbage(EObjectFlags KeepFlags, bool bPerformFullPurge = true);

/** Registers the native types of every module library loaded so far and reads the engine catalogue. */
COREUOBJECT_API void ProcessNewlyLoadedUObjects();

/** True while a package is being read: PostLoad work that needs the whole package waits for the end. */
COREUOBJECT_API bool IsLoading();

/** Receives the object references an object reports (AddReferencedObjects) and FGCObjects hold. */
class FReferenceCollector
{
public:
	virtual ~FReferenceCollector() = default;

	template <class UObjectType>
	void AddReferencedObject(UObjectType*& Object)
	{
		UObject* Raw = Object;
		HandleObjectReference(Raw);
	}
	template <class UObjectType>
	void AddReferencedObject(TObjectPtr<UObjectType>& Object)
	{
		UObject* Raw = Object.Get();
		HandleObjectReference(Raw);
	}
	template <class UObjectType>
	void AddReferencedObjects(TArray<UObjectType*>& Objects)
	{
		for (UObjectType* Object : Objects)
		{
			UObject* Raw = Object;
			HandleObjectReference(Raw);
		}
	}
	template <class UObjectType>
	void AddReferencedObjects(TArray<TObjectPtr<UObjectType>>& Objects)
	{
		for (const TObjectPtr<UObjectType>& Object : Objects)
		{
			UObject* Raw = Object.Get();
			HandleObjectReference(Raw);
		}
	}

protected:
	virtual void HandleObjectReference(UObject*& Object) = 0;
};

/** Notifications of the object system that editor services (the asset registry) follow. */
struct FCoreUObjectDelegates
{
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnAssetLoaded, UObject*);
	/** Broadcast for each asset (object directly inside a package) after its package finished loading. */
	static COREUOBJECT_API FOnAssetLoaded OnAssetLoaded;

	DECLARE_MULTICAST_DELEGATE_ThreeParams(FOnObjectRenamed, UObject*, UObject*, FName);
	/** Broadcast after an object was renamed: the object, its old outer and its old name. */
	static COREUOBJECT_API FOnObjectRenamed OnObjectRenamed;
};
