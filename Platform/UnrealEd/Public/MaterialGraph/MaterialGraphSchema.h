#pragma once

#include "CoreMinimal.h"
#include "EdGraph/EdGraphSchema.h"

/**
 * The rules of material graphs: an output feeds any number of inputs, an input reads one output, and no
 * link may close a loop. Links made or broken through the schema are written back into the material.
 */
class UMaterialGraphSchema : public UEdGraphSchema
{
	DECLARE_CLASS_INTRINSIC(UMaterialGraphSchema, UEdGraphSchema, CLASS_Native, TEXT("/Script/UnrealEd"), UNREALED_API)

public:
	UMaterialGraphSchema() = default;

	// Pin categories: an output that picks channels, an input the expression needs linked, an input it does
	// without (or a property shown as a pin), a material output.
	UNREALED_API static const FName PC_Mask;
	UNREALED_API static const FName PC_Required;
	UNREALED_API static const FName PC_Optional;
	UNREALED_API static const FName PC_MaterialInput;
	// The channels a mask output picks, and the value a property pin edits.
	UNREALED_API static const FName PSC_Red;
	UNREALED_API static const FName PSC_Green;
	UNREALED_API static const FName PSC_Blue;
	UNREALED_API static const FName PSC_Alpha;
	UNREALED_API static const FName PSC_RGBA;
	UNREALED_API static const FName PSC_RGB;
	UNREALED_API static const FName PSC_RG;
	UNREALED_API static const FName PSC_Int;
	UNREALED_API static const FName PSC_Byte;
	UNREALED_API static const FName PSC_Bool;
	UNREALED_API static const FName PSC_Float;
	UNREALED_API static const FName PSC_Vector4;

	const FPinConnectionResponse CanCreateConnection(const UEdGraphPin* A, const UEdGraphPin* B) const override;
	bool TryCreateConnection(UEdGraphPin* A, UEdGraphPin* B) const override;
	void BreakPinLinks(UEdGraphPin& TargetPin, bool bSendsNodeNotifcation) const override;
	void BreakSinglePinLink(UEdGraphPin* SourcePin, UEdGraphPin* TargetPin) const override;

	/** True when feeding OutputPin's node into InputPin's node would make a node read its own result. */
	bool ConnectionCausesLoop(const UEdGraphPin* InputPin, const UEdGraphPin* OutputPin) const;
};
