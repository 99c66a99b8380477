#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"

class UMaterialInstanceConstant;

/** The entries of set_material_instance_parameter: shape checks with their diagnostics, then one override each. */
namespace MaterialInstanceParameterHelpers
{
	/**
	 * Applies one "parameters" entry to the instance and returns its result object: "index", "name" (when the entry
	 * is an object), "success" and, on failure, "error". A failed entry writes no override. The caller owns the
	 * undo transaction and has marked the instance modified.
	 */
	TSharedRef<FJsonObject> ApplyParameterEntry(UMaterialInstanceConstant* Instance, const TSharedPtr<FJsonValue>& Entry, int32 Index);
}
