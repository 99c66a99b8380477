#pragma once

#include "CoreMinimal.h"
#include "Engine/BlendableInterface.h"
#include "UObject/Class.h"
#include "UObject/ObjectPtr.h"
#include "UObject/ScriptInterface.h"

/** One blendable (a post-process material) and its weight. */
struct FWeightedBlendable
{
	ENGINE_API static UScriptStruct* StaticStruct();

	float Weight = -1.f;
	TObjectPtr<UObject> Object;

	FWeightedBlendable() = default;
	FWeightedBlendable(float InWeight, UObject* InObject) : Weight(InWeight), Object(InObject) {}
};

/** The blendables of post-process settings, in the order they blend. */
struct FWeightedBlendables
{
	ENGINE_API static UScriptStruct* StaticStruct();

	TArray<FWeightedBlendable> Array;
};

/** Post-process settings of a volume, camera or scene capture; the stand-in holds their blendables. */
struct FPostProcessSettings
{
	ENGINE_API static UScriptStruct* StaticStruct();

	FWeightedBlendables WeightedBlendables;

	/** Sets the weight of the object's entry, or appends an entry when the object has none; a null object adds nothing. */
	void AddBlendable(TScriptInterface<IBlendableInterface> InBlendableObject, float InWeight)
	{
		UObject* Object = InBlendableObject.GetObject();
		if (!Object)
		{
			return;
		}
		for (FWeightedBlendable& Blendable : WeightedBlendables.Array)
		{
			if (Blendable.Object == Object)
			{
				// One entry per object: the first is updated and no other looked for.
				Blendable.Weight = InWeight;
				return;
			}
		}
		WeightedBlendables.Array.Add(FWeightedBlendable(InWeight, Object));
	}
	/** Removes every entry of the object. */
	void RemoveBlendable(TScriptInterface<IBlendableInterface> InBlendableObject)
	{
		if (UObject* Object = InBlendableObject.GetObject())
		{
			WeightedBlendables.Array.RemoveAll([Object](const FWeightedBlendable& Blendable) { return Blendable.Object == Object; });
		}
	}
};
