#pragma once

#include "CoreMinimal.h"
#include "Misc/EnumClassFlags.h"

/** What a redirect applies to (its type bits), how it is matched, and what kind of redirect it is. */
enum class ECoreRedirectFlags : uint32
{
	None = 0,

	Type_Object = 0x00000001,
	Type_Class = 0x00000002,
	Type_Struct = 0x00000004,
	Type_Enum = 0x00000008,
	Type_Function = 0x00000010,
	Type_Property = 0x00000020,
	Type_Package = 0x00000040,
	Type_Asset = 0x00000080,
	Type_AllMask = 0x0000FFFF,

	Category_InstanceOnly = 0x00010000,
	Category_Removed = 0x00020000,
	Category_AllMask = 0x00FF0000,

	Option_MatchPrefix = 0x01000000,
	Option_MatchSuffix = 0x02000000,
	Option_MatchSubstring = Option_MatchPrefix | Option_MatchSuffix,
	Option_MatchWildcardMask = Option_MatchSubstring,
	Option_MissingLoad = 0x04000000,
	Option_AllMask = 0xFF000000,
};
ENUM_CLASS_FLAGS(ECoreRedirectFlags);

enum class ECoreRedirectMatchFlags
{
	None = 0,
	AllowPartialMatch = (1 << 0),
	DisallowPartialLHSMatch = (1 << 1),
};
ENUM_CLASS_FLAGS(ECoreRedirectMatchFlags);

/** A name a redirect matches or gives: package, outer and object, any of which may be left out. */
struct FCoreRedirectObjectName
{
	FName ObjectName;
	FName OuterName;
	FName PackageName;

	FCoreRedirectObjectName() = default;

	FCoreRedirectObjectName(FName InObjectName, FName InOuterName, FName InPackageName)
		: ObjectName(InObjectName), OuterName(InOuterName), PackageName(InPackageName)
	{
	}

	/** From a path "/Package.Outer:Object", "/Package.Object", "/Package" or a bare object name. */
	COREUOBJECT_API FCoreRedirectObjectName(const FString& InString);

	COREUOBJECT_API FString ToString() const;

	bool operator==(const FCoreRedirectObjectName& Other) const
	{
		return ObjectName == Other.ObjectName && OuterName == Other.OuterName && PackageName == Other.PackageName;
	}

	bool operator!=(const FCoreRedirectObjectName& Other) const { return !(*this == Other); }
};

/** One redirect from an old name to a new one. */
struct FCoreRedirect
{
	ECoreRedirectFlags RedirectFlags;
	FCoreRedirectObjectName OldName;
	FCoreRedirectObjectName NewName;

	FCoreRedirect(ECoreRedirectFlags InRedirectFlags, FString InOldName, FString InNewName)
		: RedirectFlags(InRedirectFlags), OldName(InOldName), NewName(InNewName)
	{
	}

	/** Whether it redirects a name of any of those types: the parts of its old name that are given are the name's. */
	COREUOBJECT_API bool Matches(ECoreRedirectFlags InFlags, const FCoreRedirectObjectName& InName, ECoreRedirectMatchFlags MatchFlags = ECoreRedirectMatchFlags::None) const;

	/** The name with the parts the new name gives replaced. */
	COREUOBJECT_API FCoreRedirectObjectName RedirectName(const FCoreRedirectObjectName& OldObjectName) const;
};

/** The redirects the engine and its plug-ins declare, by which names of moved or renamed types still resolve. */
struct FCoreRedirects
{
	/** The name a redirect of those types gives, or the name itself when none matches. */
	static COREUOBJECT_API FCoreRedirectObjectName GetRedirectedName(ECoreRedirectFlags Type, const FCoreRedirectObjectName& OldObjectName,
		ECoreRedirectMatchFlags MatchFlags = ECoreRedirectMatchFlags::None);

	/** Adds redirects; SourceString names where they were declared, for the log. */
	static COREUOBJECT_API bool AddRedirectList(TArrayView<const FCoreRedirect> Redirects, const FString& SourceString);
};
