#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNodeBase.h"

/**
 * Base of the runtime nodes that show the properties of another instance (the target) as pins: the compiler gives
 * the Animation Blueprint one property per pin (the sources) and pairs each with the target's property it feeds.
 */
struct FAnimNode_CustomProperty : public FAnimNode_Base
{
	ENGINE_API static UScriptStruct* StaticStruct();

	ENGINE_API FAnimNode_CustomProperty();
	ENGINE_API FAnimNode_CustomProperty(const FAnimNode_CustomProperty&);
	ENGINE_API virtual ~FAnimNode_CustomProperty();
	FAnimNode_CustomProperty& operator=(const FAnimNode_CustomProperty&) = default;
	/** Compared member by member through reflection, as the engine compares the node's copies. */
	bool operator==(const FAnimNode_CustomProperty&) const = delete;

protected:
	/** The Animation Blueprint's properties, one per pin, built by the compiler. */
	TArray<FName> SourcePropertyNames;
	/** The target's properties each source feeds, built by the compiler. */
	TArray<FName> DestPropertyNames;
	/** The instance that runs; set at run time. */
	TObjectPtr<UObject> TargetInstance;

	/** The class whose properties the pins show. */
	ENGINE_API virtual UClass* GetTargetClass() const;

	friend class UAnimGraphNode_CustomProperty;
};
