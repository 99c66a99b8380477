#pragma once

#include "CoreMinimal.h"
#include "EdGraph/EdGraphSchema.h"

/**
 * The rules of material graphs: an output feeds any number of inputs, an input reads one output, and no
 * link may close a loop. Links made or broken through the schema are written back into the material.
 */
class UNREALED_API UMaterialGraphSchema : public UEdGraphSchema
{
	DECLARE_CLASS_INTRINSIC(UMaterialGraphSchema, UEdGraphSchema, CLASS_Native, TEXT("/Script/UnrealEd"))

public:
	UMaterialGraphSchema() = default;

	// Pin categories: an output that picks channels, an input the expression needs linked, an input it does
	// without (or a property shown as a pin), a material output.
	static const FName PC_Mask;
	static const FName PC_Required;
	static const FName PC_Optional;
	static const FName PC_MaterialInput;
	// The channels a mask output picks, and the value a property pin edits.
	static const FName PSC_Red;
	static const FName PSC_Green;
	static const FName PSC_Blue;
	static const FName PSC_Alpha;
	static const FName PSC_RGBA;
	static const FName PSC_RGB;
	static const FName PSC_RG;
	static const FName PSC_Int;
	static const FName PSC_Byte;
	static const FName PSC_Bool;
	static const FName PSC_Float;
	static const FName PSC_Vector4;

	const FPinConnectionResponse CanCreateConnection(const UEdGraphPin* A, const UEdGraphPin* B) const override;
	bool TryCreateConnection(UEdGraphPin* A, UEdGraphPin* B) const override;
	void BreakPinLinks(UEdGraphPin& TargetPin, bool bSendsNodeNotifcation) const override;
	void BreakSinglePinLink(UEdGraphPin* SourcePin, UEdGraphPin* TargetPin) const override;

	/** True when feeding OutputPin's node into InputPin's node would make a node read its own result. */
	bool ConnectionCausesLoop(const UEdGraphPin* InputPin, const UEdGraphPin* OutputPin) const;
};
