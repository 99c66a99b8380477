#pragma once

#include "CoreMinimal.h"
#include "Animation/InputScaleBias.h"
#include "Animation/AnimTypes.h"
#include "EdGraph/EdGraphPin.h"

/**
 * The alpha pins of an anim node whose runtime node has the usual alpha members (Alpha, bAlphaBoolEnabled,
 * AlphaCurveName, AlphaScaleBias, AlphaScaleBiasClamp, AlphaInputType): only the input type's pin is shown, and a shown
 * float or curve alpha is labelled with the shaping its value gets ("2 * Clamp(Alpha, 0, 1)").
 */
struct FAnimGraphNodeAlphaOptions
{
	/** Called from a node's CustomizePinData for each pin it makes. */
	template <typename AnimNodeType>
	static void HandleCustomizePinData(const AnimNodeType& InAnimNode, UEdGraphPin* InPin)
	{
		if (InPin->PinName == TEXT("Alpha"))
		{
			InPin->bHidden = InAnimNode.AlphaInputType != EAnimAlphaInputType::Float;
			if (!InPin->bHidden)
			{
				InPin->PinFriendlyName = InAnimNode.AlphaScaleBias.GetFriendlyName(InAnimNode.AlphaScaleBiasClamp.GetFriendlyName(InPin->PinFriendlyName));
			}
		}
		else if (InPin->PinName == TEXT("bAlphaBoolEnabled"))
		{
			InPin->bHidden = InAnimNode.AlphaInputType != EAnimAlphaInputType::Bool;
		}
		else if (InPin->PinName == TEXT("AlphaCurveName"))
		{
			InPin->bHidden = InAnimNode.AlphaInputType != EAnimAlphaInputType::Curve;
			if (!InPin->bHidden)
			{
				InPin->PinFriendlyName = InAnimNode.AlphaScaleBiasClamp.GetFriendlyName(InPin->PinFriendlyName);
			}
		}
	}
};
