/*
 * Finds objects by path or short name, creates packages, and loads packages from files when a
 * wanted object is not in memory. Paths are split into names and followed one outer at a time
 * through FindObjectByOuterAndName; the class and garbage checks are applied to the result.
 * Loading tries memory first, then redirectors, then the package's file, and looks again after the
 * load. Names are mostly looked up with FNAME_Find, so searching for something unknown adds
 * nothing to the name table.
 */
#include "CoreUObjectPrivate.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "UObject/ObjectRedirector.h"
#include "UObject/Package.h"
#include "UObject/UObjectIterator.h"

using namespace UE::CoreUObject::Private;

namespace UE::CoreUObject::Private
{
	UPackage* LoadPackageFromFile(const FString& PackageName, const FString& Filename);
}

namespace
{
	bool IsWanted(const UObject* Object, const UClass* Class, bool bExactClass)
	{
		// Accepts null so that callers can pass a search result straight in. Objects marked as
		// garbage are refused even when no class is asked for.
		if (!Object || Object->HasAnyFlags(RF_MirroredGarbage))
		{
			return false;
		}
		return !Class || (bExactClass ? Object->GetClass() == Class : Object->IsA(Class));
	}

	/**
	 * The default object a segment names under a native package ("Default__KismetMathLibrary"): the engine makes
	 * every native class's default object at startup, so a path to one always finds it; here it is made on first use.
	 */
	UObject* FindNativeDefaultObject(UObject* Outer, const FString& Segment)
	{
		static const FString Prefix(TEXT("Default__"));
		const UPackage* Package = Outer && Outer->GetClass() == UPackage::StaticClass() ? static_cast<const UPackage*>(Outer) : nullptr;
		if (!Package || !Package->HasAnyPackageFlags(PKG_CompiledIn) || !Segment.StartsWith(Prefix, ESearchCase::IgnoreCase))
		{
			return nullptr;
		}
		// Removing the nine characters of the prefix leaves the class name, "KismetMathLibrary" in
		// the example above, which is then sought in the same package.
		const FName ClassName(*Segment.RightChop(Prefix.Len()), FNAME_Find);
		UObject* Class = ClassName.IsNone() ? nullptr : FindObjectByOuterAndName(Outer, ClassName);
		return Class && Class->IsA(UClass::StaticClass()) ? static_cast<UClass*>(Class)->GetDefaultObject() : nullptr;
	}

	/** Walks the names of a path below Outer ("A:B.C"); every segment must exist. */
	UObject* FindRelative(UObject* Outer, const FString& RelativePath)
	{
		TArray<FString> Segments;
		FString Normalised = RelativePath;
		Normalised.ReplaceCharInline(':', '.');
		// "A:B.C" becomes "A.B.C" and then three segments. Empty segments are kept, so a malformed
		// path such as "A..B" fails below and is not read as "A.B".
		Normalised.ParseIntoArray(Segments, TEXT("."), false);
		UObject* Current = Outer;
		for (const FString& Segment : Segments)
		{
			const FName SegmentName(*Segment, FNAME_Find);
			UObject* Next = Segment.IsEmpty() || SegmentName.IsNone() ? nullptr : FindObjectByOuterAndName(Current, SegmentName);
			// The default object is tried only after the ordinary lookup fails, so one that
			// already exists is found directly.
			Current = Next ? Next : FindNativeDefaultObject(Current, Segment);
			if (!Current)
			{
				return nullptr;
			}
		}
		return Current;
	}
}

UObject* StaticFindObjectFast(UClass* Class, UObject* InOuter, FName InName, bool bExactClass, EObjectFlags ExclusiveFlags,
	EInternalObjectFlags ExclusiveInternalFlags)
{
	EnsureInitialized();
	UObject* Found = FindObjectByOuterAndName(InOuter, InName);
	// IsWanted has to come first: it rejects null, and the flag tests then dereference Found.
	return IsWanted(Found, Class, bExactClass) && !Found->HasAnyFlags(ExclusiveFlags) && !Found->HasAnyInternalFlags(ExclusiveInternalFlags)
		? Found : nullptr;
}

UObject* StaticFindObject(UClass* Class, UObject* InOuter, const TCHAR* Name, bool ExactClass)
{
	EnsureInitialized();
	if (!Name || !*Name)
	{
		return nullptr;
	}
	const FString Path(Name);
	UObject* Found = nullptr;
	if (InOuter)
	{
		// With an outer the whole text is relative to it; without one the first part must name a
		// package.
		Found = FindRelative(InOuter, Path);
	}
	else
	{
		int32 Dot;
		const bool bHasObjectPart = Path.FindChar('.', Dot);
		const FString PackagePart = bHasObjectPart ? Path.Left(Dot) : Path;
		const FName PackageName(*PackagePart, FNAME_Find);
		UObject* Package = PackageName.IsNone() ? nullptr : FindObjectByOuterAndName(nullptr, PackageName);
		// For "/Game/Foo.Bar:Baz" the dot is at index 9, giving package "/Game/Foo" and the rest
		// "Bar:Baz". A path without a dot names the package itself.
		Found = (Package && bHasObjectPart) ? FindRelative(Package, Path.RightChop(Dot + 1)) : Package;
	}
	return IsWanted(Found, Class, ExactClass) ? Found : nullptr;
}

UObject* StaticFindFirstObject(UClass* Class, const TCHAR* Name, EFindFirstObjectOptions Options, ELogVerbosity::Type AmbiguousMessageVerbosity,
	const TCHAR* InCurrentOperation)
{
	EnsureInitialized();
	if (!Name || !*Name)
	{
		return nullptr;
	}
	// A slash marks a full path, which needs no scan over the objects.
	if (FCString::Strchr(Name, '/'))
	{
		return StaticFindObject(Class, nullptr, Name, EnumHasAnyFlags(Options, EFindFirstObjectOptions::ExactClass));
	}
	// If the name was never made, no object can carry it, and the scan below is avoided.
	const FName ShortName(Name, FNAME_Find);
	if (ShortName.IsNone())
	{
		return nullptr;
	}
	const bool bExact = EnumHasAnyFlags(Options, EFindFirstObjectOptions::ExactClass);
	UObject* First = nullptr;
	// RF_NoFlags means that no object is passed over for its flags, so class default objects can
	// be found too.
	for (FObjectIterator It(Class ? Class : UObject::StaticClass(), false, RF_NoFlags); It; ++It)
	{
		UObject* Object = *It;
		if (Object->GetFName() != ShortName || !IsWanted(Object, Class, bExact))
		{
			continue;
		}
		// Without NativeFirst the first match wins. With it the scan goes on until a match in a
		// compiled-in package turns up, and the first other match is kept as the fallback.
		if (!EnumHasAnyFlags(Options, EFindFirstObjectOptions::NativeFirst) || Object->GetOutermost()->HasAnyPackageFlags(PKG_CompiledIn))
		{
			return Object;
		}
		if (!First)
		{
			First = Object;
		}
	}
	return First;
}

UPackage* FindPackage(UObject* InOuter, const TCHAR* PackageName)
{
	const FName Name(PackageName, FNAME_Find);
	if (!PackageName || Name.IsNone())
	{
		return nullptr;
	}
	UObject* Found = FindObjectByOuterAndName(InOuter, Name);
	// An object without an outer could still be of another class, so the class is compared before
	// the cast.
	return Found && Found->GetClass() == UPackage::StaticClass() ? static_cast<UPackage*>(Found) : nullptr;
}

UPackage* CreatePackage(const TCHAR* PackageName)
{
	EnsureInitialized();
	FString Name = PackageName ? FString(PackageName) : FString();
	if (Name.IsEmpty())
	{
		// Without a name each call makes a new, uniquely numbered package; with one, an existing
		// package of that name is returned.
		Name = MakeUniqueObjectName(nullptr, UPackage::StaticClass(), FName(TEXT("/Temp/Untitled"))).ToString();
	}
	// Making the package class can make this very package (its class lives in one), so look afterwards.
	UClass* PackageClass = UPackage::StaticClass();
	if (UPackage* Existing = FindPackage(nullptr, *Name))
	{
		return Existing;
	}
	UPackage* Package = NewObject<UPackage>(nullptr, PackageClass, FName(*Name), RF_Public);
	Package->SetPackageFlags(PKG_NewlyCreated);
	return Package;
}

UPackage* GetTransientPackage()
{
	static UPackage* TransientPackage = nullptr;
	if (!TransientPackage)
	{
		TransientPackage = CreatePackage(TEXT("/Engine/Transient"));
		// The root-set flag keeps the package from being garbage collected, which the static
		// pointer alone would not do. RF_Transient makes IsAsset refuse the objects directly
		// inside.
		TransientPackage->SetFlags(RF_Transient | RF_MarkAsRootSet);
	}
	return TransientPackage;
}

UObject* GetTransientPackageAsObject()
{
	return GetTransientPackage();
}

UPackage* LoadPackage(UPackage* InOuter, const TCHAR* InLongPackageName, uint32 LoadFlags, FArchive* InReaderOverride,
	const FLinkerInstancingContext* InstancingContext)
{
	EnsureInitialized();
	const FString PackageName = InLongPackageName ? FString(InLongPackageName) : FString();
	// A package in memory is returned as it stands, whether it was loaded or created in this
	// session; its file is not read again.
	if (UPackage* Existing = FindPackage(nullptr, *PackageName))
	{
		return Existing;
	}
	FString Filename;
	if (!FPackageName::IsValidLongPackageName(PackageName, true) || FPackageName::IsFilelessRoot(PackageName)
		|| !FPackageName::TryConvertLongPackageNameToFilename(PackageName, Filename, FPackageName::GetAssetPackageExtension()))
	{
		UE_LOG(LogLinker, Verbose, TEXT("LoadPackage: '%s' is not a package that maps to a file"), *PackageName);
		return nullptr;
	}
	if (!FPaths::FileExists(Filename))
	{
		// The first guess assumes the asset extension. This call can replace Filename with a file
		// found under another one, and the check that follows decides whether there is anything to
		// load.
		FPackageName::DoesPackageExist(PackageName, &Filename);
	}
	if (!FPaths::FileExists(Filename))
	{
		UE_LOG(LogLinker, Verbose, TEXT("LoadPackage: no file for '%s' (%s)"), *PackageName, *Filename);
		return nullptr;
	}
	return LoadPackageFromFile(PackageName, Filename);
}

namespace
{
	/** The object a redirector at the path leads to (through a chain of them), when it is of the class asked for. */
	UObject* FollowRedirector(UClass* Class, const FString& Path)
	{
		UObject* Redirector = StaticFindObject(UObjectRedirector::StaticClass(), nullptr, *Path);
		UObject* Destination = Redirector ? UE::CoreUObject::Private::ResolveRedirectorChain(Redirector) : nullptr;
		// The class is tested on the destination, since the redirector itself is not of the class
		// asked for.
		return Destination && (!Class || Destination->IsA(Class)) ? Destination : nullptr;
	}

	UObject* StaticLoadObjectInternal(UClass* Class, UObject* InOuter, const TCHAR* Name, uint32 LoadFlags)
	{
		EnsureInitialized();
		if (!Name || !*Name)
		{
			return nullptr;
		}
		const FString Path = InOuter ? InOuter->GetPathName() + TEXT(".") + Name : FString(Name);
		int32 Dot;
		const bool bHasObjectName = Path.FindChar('.', Dot);
		if (!bHasObjectName && Path.StartsWith(TEXT("/")))
		{
			// A package name alone means the package's main asset, named like the package: never the package
			// object, whether it is loaded, made in this session, or still only a file.
			const FString AssetPath = Path + TEXT(".") + FPackageName::GetShortName(Path);
			// "/Game/Foo" is retried as "/Game/Foo.Foo". The new path contains a dot, so this
			// recursion goes one level deep. A trailing slash leaves no short name to use.
			return Path.EndsWith(TEXT("/")) ? nullptr : StaticLoadObjectInternal(Class, nullptr, *AssetPath, LoadFlags);
		}
		if (UObject* Found = StaticFindObject(Class, nullptr, *Path))
		{
			return Found;
		}
		if (UObject* Redirected = FollowRedirector(Class, Path))
		{
			return Redirected;
		}
		// Only a full path says which file to load; a bare name can be found in memory but not
		// loaded.
		if (!bHasObjectName || !Path.StartsWith(TEXT("/")))
		{
			return nullptr;
		}
		const FString PackageName = Path.Left(Dot);
		// If the package is already in memory, the searches above have shown that the object is
		// not in it, and loading would just return the same package.
		if (FindPackage(nullptr, *PackageName) || !LoadPackage(nullptr, *PackageName, LoadFlags))
		{
			return nullptr;
		}
		UObject* Loaded = StaticFindObject(Class, nullptr, *Path);
		// The loaded package may hold a redirector at this path instead of the object, so both
		// searches are repeated.
		return Loaded ? Loaded : FollowRedirector(Class, Path);
	}

	/** The engine's warning for a failed load, "Failed to find object '<Class> <Outer>.<Name>'", unless told to be quiet. */
	void WarnObjectNotFound(const UClass* Class, const UObject* InOuter, const TCHAR* Name, uint32 LoadFlags)
	{
		if ((LoadFlags & (LOAD_NoWarn | LOAD_Quiet)) != 0)
		{
			return;
		}
		FString OuterName = InOuter ? InOuter->GetPathName() : FString();
		FString ObjectName = Name ? FString(Name) : FString();
		// Without an outer, the name is split at its last separator: "/Game/Foo.Bar:Baz" is
		// reported as outer "/Game/Foo.Bar" and object "Baz". With an outer given, the name is
		// left whole.
		const int32 Separator = InOuter ? INDEX_NONE
			: ObjectName.FindLastCharByPredicate([](TCHAR Char) { return Char == TCHAR('.') || Char == TCHAR(':'); }, ObjectName.Len());
		if (Separator != INDEX_NONE)
		{
			OuterName = ObjectName.Left(Separator);
			ObjectName.RightChopInline(Separator + 1);
		}
		if (OuterName.IsEmpty())
		{
			OuterName = TEXT("None");
		}
		UE_LOG(LogUObjectGlobals, Warning, TEXT("Failed to find object '%s %s.%s'"), Class ? *Class->GetName() : TEXT("Object"), *OuterName, *ObjectName);
	}
}

UObject* StaticLoadObject(UClass* Class, UObject* InOuter, const TCHAR* Name, const TCHAR* Filename, uint32 LoadFlags, UPackageMap* Sandbox,
	bool bAllowObjectReconciliation, const FLinkerInstancingContext* InstancingContext)
{
	UObject* Found = StaticLoadObjectInternal(Class, InOuter, Name, LoadFlags);
	if (!Found)
	{
		// The warning is given here and not in the internal function, which calls itself, so a
		// failed load is reported once.
		WarnObjectNotFound(Class, InOuter, Name, LoadFlags);
	}
	return Found;
}

UClass* StaticLoadClass(UClass* BaseClass, UObject* InOuter, const TCHAR* Name, const TCHAR* Filename, uint32 LoadFlags, UPackageMap* Sandbox)
{
	UObject* Found = StaticLoadObject(UClass::StaticClass(), InOuter, Name, Filename, LoadFlags, Sandbox);
	// The cast is valid because the load asked for UClass, so anything found is a class.
	UClass* Class = Found ? static_cast<UClass*>(Found) : nullptr;
	// A class that exists but does not derive from BaseClass gives null without a warning, as the
	// load itself succeeded.
	return Class && (!BaseClass || Class->IsChildOf(BaseClass)) ? Class : nullptr;
}
