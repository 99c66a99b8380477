#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"

class UEnum;
class UMaterialExpression;
class UMaterialFunction;
struct FExpressionOutput;

/** One expression as JSON: "id", "class", "title", position, parameter name, called function, inputs, outputs. */
TSharedPtr<FJsonObject> SerializeMaterialExpression(UMaterialExpression* Expression);

/** A material function as JSON: its interface ("function_inputs", "function_outputs") and its expressions. */
TSharedPtr<FJsonObject> SerializeMaterialFunction(UMaterialFunction* Function);

/**
 * The name by which the material tools show and take an expression's input: what
 * UMaterialEditingLibrary::ConnectMaterialExpressions matches, the name of its pin on the editor's node ("UVs" for a
 * texture sample's "Coordinates"), but for a function call the input's own name without the type its pin shows
 * ("X", not "X (S)"); none for an input the node leaves unlabelled.
 */
FName MaterialInputPinName(UMaterialExpression* Expression, int32 InputIndex);

/**
 * The name by which the material tools show and take an expression's output: its own name, or for an unnamed
 * output of one channel that channel's letter ("R", "G", "B", "A"), as UMaterialEditingLibrary's connect calls
 * take it; empty for any other unnamed output (reached only as the first, by an empty name).
 */
FString MaterialOutputName(const FExpressionOutput& Output);

/** The name of a value of an enumeration the engine reflects, with its prefix; the number when it is not reflected. */
FString MaterialEnumText(UEnum* Enum, int64 Value);
