#pragma once

// What an edit session remembers of its calls' replies: the assets that should exist (the sample's, plus what
// successful calls created, minus what they deleted, renamed or moved away), and the graph addresses the tools
// reported with the object each named when it was reported.
#include "CoreMinimal.h"

enum class EEditSessionAssetKind : uint8
{
	Blueprint,
	AnimBlueprint,
	WidgetBlueprint,
	Material,
	MaterialInstance,
	Montage,
	AnimSequence,
	BlendSpace,
	Structure,
	Enumeration,
	Other,
};

struct FEditSessionAsset
{
	/** The package name, e.g. "/Game/Blueprints/BP_Door". */
	FString Package;
	EEditSessionAssetKind Kind = EEditSessionAssetKind::Other;
};

/** An address a tool reported, and the object it resolved to then (a node's or a graph's GUID). */
struct FEditSessionAddressClaim
{
	FString Package;
	FString Address;
	FString Identity;
	int32 Call = 0;
};

struct FEditSessionLedger
{
	TArray<FEditSessionAsset> Assets;
	/** Packages a rename or a move left behind: a redirector may stand there. */
	TArray<FString> LeftBehind;
	TArray<FEditSessionAddressClaim> Addresses;

	/** The kind of an asset class ("AnimBlueprint", "MaterialInstanceConstant", ...). */
	static EEditSessionAssetKind KindOfClass(const FString& ClassName);
	/** The packages of assets of these kinds, in ledger order. */
	TArray<FString> PackagesOf(std::initializer_list<EEditSessionAssetKind> Kinds) const;
	const FEditSessionAsset* Find(const FString& Package) const;
	void Add(const FString& Package, EEditSessionAssetKind Kind);
	void Remove(const FString& Package);
};
