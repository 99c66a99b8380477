#pragma once

// What the edit-session harness knows of a project at one moment: every loaded "/Game/" package as a set of facts
// (a node, a link, a variable, a widget and its parent, a state, a property value, ...). Each fact is a line of text
// that names its objects by what survives a save and a load (GUIDs, names, paths), so two models of the same project
// compare equal across a restart. Each fact also lists its subjects (the node, variable, widget or object it is
// about), by which an operation is allowed to change it.
#include "CoreMinimal.h"
#include <map>

class UPackage;

/** Orders texts by their exact characters: facts and package names that differ only in letter case are distinct. */
struct FExactTextLess
{
	bool operator()(const FString& A, const FString& B) const { return A.Compare(B, ESearchCase::CaseSensitive) < 0; }
};

/** Fact text to its subjects. */
using FEditSessionFacts = std::map<FString, TArray<FString>, FExactTextLess>;

/** A fact of one package. */
struct FEditSessionFactRef
{
	FString Package;
	FString Fact;
	const TArray<FString>* Subjects = nullptr;
};

class FEditSessionModel
{
public:
	/** Reads every loaded package under "/Game/". */
	static FEditSessionModel Capture();

	/** The same model with only these packages. */
	FEditSessionModel Only(const TArray<FString>& Names) const;
	/** The facts of this model that Other does not have, package by package (a package Other lacks loses all). */
	TArray<FEditSessionFactRef> Without(const FEditSessionModel& Other) const;
	bool HasPackage(const FString& Package) const { return Packages.contains(Package); }
	const FEditSessionFacts* FindPackage(const FString& Package) const;
	/** Every fact of every package, one per line as "<package>: <fact>", for logs. */
	FString Describe() const;

	std::map<FString, FEditSessionFacts, FExactTextLess> Packages;
};

namespace EditSessionModel
{
	/** The facts of one package. */
	FEditSessionFacts CapturePackage(UPackage* Package);
	/** Every loaded package under "/Game/" (not garbage), by name order. */
	TArray<UPackage*> LoadedProjectPackages();
}
