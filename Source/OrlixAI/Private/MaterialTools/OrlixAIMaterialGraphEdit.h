#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Materials/Material.h"

class UMaterialExpression;

/** The first expression of the material whose object name equals Name ignoring case; null when none does. */
UMaterialExpression* FindExpressionByName(UMaterial* Material, const FString& Name);

/** The material output of that name (one of the 18 the tools list, ignoring case); false leaves OutProperty as it was. */
bool MaterialPropertyFromName(const FString& Name, EMaterialProperty& OutProperty);

/** The expression's input slots for error texts: [0] "A", [1] "B"; an unnamed one as [0] "" (unnamed ...). */
FString DescribeExpressionInputs(UMaterialExpression* Expression);

/**
 * The graph operations of edit_material on the edit target. Each returns whether it was carried out, with the
 * failure text in OutError otherwise; each calls Modify on every object it changes before changing it, so that
 * the caller's transaction can take the whole batch back.
 */
namespace OrlixAIMaterialGraphEdit
{
	bool Connect(UMaterial* Material, const FJsonObject& Operation, FString& OutError);
	bool Disconnect(UMaterial* Material, const FJsonObject& Operation, FString& OutError);
	bool SetProperty(UMaterial* Material, const FJsonObject& Operation, FString& OutError);
	bool DeleteNode(UMaterial* Material, const FJsonObject& Operation, FString& OutError);
}
