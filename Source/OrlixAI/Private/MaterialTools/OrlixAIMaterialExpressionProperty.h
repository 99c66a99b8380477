#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonValue.h"

class UMaterialExpression;

/**
 * Writes one property of a material expression from a JSON value: numbers, booleans (bit fields included), strings,
 * names, object references given as asset paths, colours and vectors. Only properties the Material Editor's details
 * panel shows are written; the expression's owner pointers and other members are refused. False with OutError set
 * when nothing was written. Marks the expression's package dirty; records nothing for the undo transaction, so
 * the caller calls Modify on the expression first.
 */
bool SetExpressionProperty(UMaterialExpression* Expression, const FString& PropertyName, const TSharedPtr<FJsonValue>& Value, FString& OutError);
