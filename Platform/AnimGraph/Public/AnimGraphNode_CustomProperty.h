#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_Base.h"
#include "Animation/AnimNode_CustomProperty.h"

class FCompilerResultsLog;

/**
 * Base of the anim nodes whose pins show properties of another class (the target): a record of CustomPinProperties per
 * property the target exposes, the shown ones input pins after the node's own.
 */
class ANIMGRAPH_API UAnimGraphNode_CustomProperty : public UAnimGraphNode_Base
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_CustomProperty, UAnimGraphNode_Base, CLASS_Abstract | CLASS_Native, TEXT("/Script/AnimGraph"))

public:
	UAnimGraphNode_CustomProperty() = default;

	/** "Linked graph node @@ has no valid instance class to spawn." when the node needs a target and has none. */
	void ValidateAnimNodeDuringCompilation(USkeleton* ForSkeleton, FCompilerResultsLog& MessageLog) override;
	/** The target's properties that can be pins, each shown one a pin; nothing while the target class is not loaded. */
	void CreateCustomPins(TArray<UEdGraphPin*>* OldPins) override;

	/** The class whose properties the pins show. */
	UClass* GetTargetClass() const;
	/** The target's skeleton class when it is a Blueprint's (complete while the target compiles), else the target. */
	virtual UClass* GetTargetSkeletonClass() const;

protected:
	/** Properties of the target seen by nodes saved before the pins had records. */
	TArray<FName> KnownExposableProperties_DEPRECATED;
	/** Properties shown by nodes saved before the pins had records. */
	TArray<FName> ExposedPropertyNames_DEPRECATED;
	/** One record per property of the target that can be a pin. */
	TArray<FOptionalPinFromProperty> CustomPinProperties;

	virtual FAnimNode_CustomProperty* GetCustomPropertyNode() { return nullptr; }
	virtual const FAnimNode_CustomProperty* GetCustomPropertyNode() const { return nullptr; }

	/** Whether a change of the property changes the node's pins. */
	virtual bool IsStructuralProperty(FProperty* InProperty) const { return false; }

	/** Whether the node needs a target class up front. */
	virtual bool NeedsToSpecifyValidTargetClass() const { return true; }

	friend struct FCustomPropertyOptionalPinManager;
};
