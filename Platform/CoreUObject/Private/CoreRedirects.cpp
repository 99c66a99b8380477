/*
 * Translates old object names into new ones through one process-wide list of redirects.
 * AddRedirectList appends to that list; GetRedirectedName takes the first entry whose Matches
 * accepts the query and lets RedirectName swap in the new parts. Names are compared part by part
 * (package, outer, object), and a part left as None in a redirect's old name accepts whatever the
 * query has there. The search runs in the order of adding, so an earlier redirect wins over a
 * later one that matches the same query.
 */
#include "UObject/CoreRedirects.h"
#include "CoreUObjectPrivate.h"

namespace
{
	TArray<FCoreRedirect>& KnownRedirects()
	{
		static TArray<FCoreRedirect> Redirects;
		return Redirects;
	}

	// The result points into the array of KnownRedirects, so it must not be kept across an
	// AddRedirectList, which may reallocate it.
	const FCoreRedirect* FindRedirect(ECoreRedirectFlags Type, const FCoreRedirectObjectName& Name, ECoreRedirectMatchFlags MatchFlags)
	{
		return KnownRedirects().FindByPredicate([&](const FCoreRedirect& Redirect) { return Redirect.Matches(Type, Name, MatchFlags); });
	}

	/** Whether the part a redirect names, if any, is the query's. */
	bool PartMatches(FName RedirectPart, FName QueryPart)
	{
		return RedirectPart.IsNone() || RedirectPart == QueryPart;
	}
}

FCoreRedirectObjectName::FCoreRedirectObjectName(const FString& InString)
{
	FString Package;
	FString Rest;
	if (!InString.Split(TEXT("."), &Package, &Rest))
	{
		// A bare name is an object's; one that starts with a slash is a package's.
		(InString.StartsWith(TEXT("/")) ? PackageName : ObjectName) = FName(*InString);
		return;
	}
	// The split is at the first dot, then at the first colon after it: "/Game/A.B:C" gives package
	// "/Game/A", outer "B" and object "C", while "/Game/A.B" leaves the outer as None.
	PackageName = FName(*Package);
	FString Outer;
	FString Object;
	if (Rest.Split(TEXT(":"), &Outer, &Object))
	{
		OuterName = FName(*Outer);
		ObjectName = FName(*Object);
	}
	else
	{
		ObjectName = FName(*Rest);
	}
}

FString FCoreRedirectObjectName::ToString() const
{
	FString Result = PackageName.IsNone() ? FString() : PackageName.ToString();
	if (!OuterName.IsNone())
	{
		Result += (Result.IsEmpty() ? TEXT("") : TEXT(".")) + OuterName.ToString() + TEXT(":");
	}
	if (!ObjectName.IsNone())
	{
		Result += (Result.IsEmpty() || !OuterName.IsNone() ? TEXT("") : TEXT(".")) + ObjectName.ToString();
	}
	return Result;
}

bool FCoreRedirect::Matches(ECoreRedirectFlags InFlags, const FCoreRedirectObjectName& InName, ECoreRedirectMatchFlags MatchFlags) const
{
	// A query of a type matches a redirect with one of its type bits and every one of its category bits.
	const bool bType = EnumHasAnyFlags(RedirectFlags & ECoreRedirectFlags::Type_AllMask, InFlags & ECoreRedirectFlags::Type_AllMask);
	const bool bCategory = (RedirectFlags & ECoreRedirectFlags::Category_AllMask) == (InFlags & ECoreRedirectFlags::Category_AllMask);
	// A part the query leaves out matches only when a partial match is allowed.
	const bool bPartial = EnumHasAnyFlags(MatchFlags, ECoreRedirectMatchFlags::AllowPartialMatch);
	const auto Part = [bPartial](FName RedirectPart, FName QueryPart) { return PartMatches(RedirectPart, QueryPart) || (bPartial && QueryPart.IsNone()); };
	return bType && bCategory && Part(OldName.ObjectName, InName.ObjectName) && Part(OldName.OuterName, InName.OuterName)
		&& Part(OldName.PackageName, InName.PackageName);
}

FCoreRedirectObjectName FCoreRedirect::RedirectName(const FCoreRedirectObjectName& OldObjectName) const
{
	// Parts the new name leaves as None keep their old value: with a new name of just "/Game/New",
	// the query "/Game/Old.Door" becomes "/Game/New.Door".
	FCoreRedirectObjectName Result = OldObjectName;
	Result.ObjectName = NewName.ObjectName.IsNone() ? Result.ObjectName : NewName.ObjectName;
	Result.OuterName = NewName.OuterName.IsNone() ? Result.OuterName : NewName.OuterName;
	Result.PackageName = NewName.PackageName.IsNone() ? Result.PackageName : NewName.PackageName;
	return Result;
}

FCoreRedirectObjectName FCoreRedirects::GetRedirectedName(ECoreRedirectFlags Type, const FCoreRedirectObjectName& OldObjectName, ECoreRedirectMatchFlags MatchFlags)
{
	const FCoreRedirect* Redirect = FindRedirect(Type, OldObjectName, MatchFlags);
	// A redirect marked as removed offers no replacement, so the caller gets its own name back,
	// just as when nothing matched.
	return Redirect && !EnumHasAnyFlags(Redirect->RedirectFlags, ECoreRedirectFlags::Category_Removed) ? Redirect->RedirectName(OldObjectName) : OldObjectName;
}

bool FCoreRedirects::AddRedirectList(TArrayView<const FCoreRedirect> Redirects, const FString& SourceString)
{
	bool bAdded = true;
	for (const FCoreRedirect& Redirect : Redirects)
	{
		// With all parts None, Matches would accept any name of the right type and category. A
		// rejected entry makes the result false but does not stop the valid ones from being added.
		if (Redirect.OldName.ObjectName.IsNone() && Redirect.OldName.PackageName.IsNone())
		{
			UE_LOG(LogClass, Error, TEXT("%s: a redirect needs an old name"), *SourceString);
			bAdded = false;
			continue;
		}
		KnownRedirects().Add(Redirect);
	}
	return bAdded;
}
