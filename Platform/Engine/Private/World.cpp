/*
 * Registers UWorld as an intrinsic class and finds the world that sits directly in a package.
 */
#include "Engine/World.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UObjectHash.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UWorld, UObject, {})

UWorld* UWorld::GetWorld() const
{
	return const_cast<UWorld*>(this);
}

UWorld* UWorld::FindWorldInPackage(UPackage* Package)
{
	UWorld* Found = nullptr;
	if (Package)
	{
		ForEachObjectWithOuter(Package, [&Found](UObject* Object) {
			// The walk cannot be stopped from here, so later objects are skipped.
			if (!Found && Object->IsA(UWorld::StaticClass()) && !Object->HasAnyFlags(RF_MirroredGarbage))
			{
				Found = static_cast<UWorld*>(Object);
			}
		}, false);
	}
	return Found;
}
