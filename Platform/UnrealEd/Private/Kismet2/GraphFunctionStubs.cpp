/*
 * Keeps one list of stub makers, each paired with a Blueprint class getter, and runs only the
 * maker whose class is nearest to the given Blueprint's own.
 */
#include "Kismet2/GraphFunctionStubs.h"
#include "Engine/Blueprint.h"

namespace
{
	TArray<TPair<FGraphFunctionStubs::FGetBlueprintClass, FGraphFunctionStubs::FMaker>>& GetMakers()
	{
		// Constructed on first call, so registering during static initialization works in any
		// order.
		static TArray<TPair<FGraphFunctionStubs::FGetBlueprintClass, FGraphFunctionStubs::FMaker>> Makers;
		return Makers;
	}
}

void FGraphFunctionStubs::Register(FGetBlueprintClass GetBlueprintClass, FMaker Maker)
{
	GetMakers().Emplace(GetBlueprintClass, MoveTemp(Maker));
}

TArray<FGraphFunctionStub> FGraphFunctionStubs::Make(const UBlueprint& Blueprint, FCompilerResultsLog* MessageLog)
{
	const FMaker* Nearest = nullptr;
	const UClass* NearestClass = nullptr;
	for (const TPair<FGetBlueprintClass, FMaker>& Entry : GetMakers())
	{
		const UClass* Class = Entry.Key();
		// IsChildOf is also true for the same class, so of two makers for one class the later
		// registered wins.
		if (Blueprint.IsA(Class) && (!NearestClass || Class->IsChildOf(NearestClass)))
		{
			Nearest = &Entry.Value;
			NearestClass = Class;
		}
	}
	TArray<FGraphFunctionStub> Stubs;
	if (Nearest)
	{
		(*Nearest)(Blueprint, Stubs, MessageLog);
	}
	return Stubs;
}
