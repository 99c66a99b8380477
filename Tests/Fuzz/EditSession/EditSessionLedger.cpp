/*
 * Keeps the session's asset list by exact package name: class names are turned into kinds, Add and
 * Remove keep one entry per package, and lookups scan the list in the order entries were added.
 */
#include "EditSessionLedger.h"

EEditSessionAssetKind FEditSessionLedger::KindOfClass(const FString& ClassName)
{
	struct FClassKind
	{
		const TCHAR* Class;
		EEditSessionAssetKind Kind;
	};
	// Several classes share a kind: "AnimComposite" gives Montage, and all four blend space
	// classes give BlendSpace. Names match whole and case-sensitively, so a subclass needs its own
	// row or falls to Other.
	static const FClassKind Table[] = {
		{TEXT("Blueprint"), EEditSessionAssetKind::Blueprint},
		{TEXT("AnimBlueprint"), EEditSessionAssetKind::AnimBlueprint},
		{TEXT("WidgetBlueprint"), EEditSessionAssetKind::WidgetBlueprint},
		{TEXT("Material"), EEditSessionAssetKind::Material},
		{TEXT("MaterialInstanceConstant"), EEditSessionAssetKind::MaterialInstance},
		{TEXT("AnimMontage"), EEditSessionAssetKind::Montage},
		{TEXT("AnimComposite"), EEditSessionAssetKind::Montage},
		{TEXT("AnimSequence"), EEditSessionAssetKind::AnimSequence},
		{TEXT("BlendSpace"), EEditSessionAssetKind::BlendSpace},
		{TEXT("BlendSpace1D"), EEditSessionAssetKind::BlendSpace},
		{TEXT("AimOffsetBlendSpace"), EEditSessionAssetKind::BlendSpace},
		{TEXT("AimOffsetBlendSpace1D"), EEditSessionAssetKind::BlendSpace},
		{TEXT("UserDefinedStruct"), EEditSessionAssetKind::Structure},
		{TEXT("UserDefinedEnum"), EEditSessionAssetKind::Enumeration},
	};
	for (const FClassKind& Entry : Table)
	{
		if (ClassName.Equals(Entry.Class, ESearchCase::CaseSensitive))
		{
			return Entry.Kind;
		}
	}
	return EEditSessionAssetKind::Other;
}

TArray<FString> FEditSessionLedger::PackagesOf(std::initializer_list<EEditSessionAssetKind> Kinds) const
{
	TArray<FString> Packages;
	for (const FEditSessionAsset& Asset : Assets)
	{
		for (const EEditSessionAssetKind Kind : Kinds)
		{
			if (Asset.Kind == Kind)
			{
				Packages.Add(Asset.Package);
				// One match is enough: without this, a kind repeated in Kinds would list the
				// package twice.
				break;
			}
		}
	}
	return Packages;
}

const FEditSessionAsset* FEditSessionLedger::Find(const FString& Package) const
{
	// Null when absent. The pointer goes into Assets, so a later Add or Remove can invalidate it.
	return Assets.FindByPredicate([&Package](const FEditSessionAsset& Asset) { return Asset.Package.Equals(Package, ESearchCase::CaseSensitive); });
}

void FEditSessionLedger::Add(const FString& Package, EEditSessionAssetKind Kind)
{
	// Replaces any earlier entry, so a package added again takes the new kind and moves to the
	// end.
	Remove(Package);
	Assets.Add({Package, Kind});
	// An asset stands at this name again, so it no longer counts as left behind.
	LeftBehind.RemoveAll([&Package](const FString& Left) { return Left.Equals(Package, ESearchCase::CaseSensitive); });
}

void FEditSessionLedger::Remove(const FString& Package)
{
	Assets.RemoveAll([&Package](const FEditSessionAsset& Asset) { return Asset.Package.Equals(Package, ESearchCase::CaseSensitive); });
}
