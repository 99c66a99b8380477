#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"

class UMaterial;

/** The settings manage_material changes: blend mode, shading model, domain and two-sidedness. */
namespace MaterialSettingsHelpers
{
	/**
	 * Applies each setting the request names to the material, in the order blend_mode, shading_model, domain,
	 * two_sided; a setting whose name the engine's enumeration does not know goes to OutRejected and changes
	 * nothing. Fields of the wrong JSON kind are skipped. The caller owns the undo transaction and has marked the
	 * material modified.
	 */
	void ApplyMaterialSettings(const FJsonObject& Request, UMaterial* Material, TArray<TSharedPtr<FJsonValue>>& OutApplied,
		TArray<TSharedPtr<FJsonValue>>& OutRejected);
}
