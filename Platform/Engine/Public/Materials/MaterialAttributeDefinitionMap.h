#pragma once

#include "CoreMinimal.h"
#include "Misc/Guid.h"
#include "SceneTypes.h"

class UMaterial;

/**
 * The material's attributes by id: the GUID a Get or Set Material Attributes node keeps for each attribute it reads or
 * writes, the material property it stands for and the names it goes by: the material's own properties, and the outputs
 * of the engine's custom output expressions (property MP_CustomOutput). An id of no attribute stands for the "Missing"
 * attribute (property MP_MAX).
 */
class FMaterialAttributeDefinitionMap
{
public:
	/** The attribute's name as its definition gives it ("BaseColor"). */
	static ENGINE_API const FString& GetAttributeName(const FGuid& AttributeID);

	/**
	 * The name the material editor shows for the attribute in that material: the domain and the shading models it uses
	 * rename some ("Albedo" in a volume, "Fuzz Color" for cloth, "Final Color" in a UI material); without a material,
	 * the attribute's own name.
	 */
	static ENGINE_API FText GetDisplayNameForMaterial(EMaterialProperty Property, UMaterial* Material);
	static ENGINE_API FText GetDisplayNameForMaterial(const FGuid& AttributeID, UMaterial* Material);

	/** The material property an attribute stands for: MP_MAX for an id of no attribute. */
	static ENGINE_API EMaterialProperty GetProperty(const FGuid& AttributeID);
};
