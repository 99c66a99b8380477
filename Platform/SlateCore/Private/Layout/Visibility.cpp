/*
 * Defines the shared visibility constants and turns a value into its name.
 */
#include "Layout/Visibility.h"

const EVisibility EVisibility::Visible(EVisibility::VIS_Visible);
const EVisibility EVisibility::Collapsed(EVisibility::VIS_Collapsed);
const EVisibility EVisibility::Hidden(EVisibility::VIS_Hidden);
const EVisibility EVisibility::HitTestInvisible(EVisibility::VIS_HitTestInvisible);
const EVisibility EVisibility::SelfHitTestInvisible(EVisibility::VIS_SelfHitTestInvisible);

FString EVisibility::ToString() const
{
	switch (Value)
	{
	case VIS_Collapsed: return TEXT("Collapsed");
	case VIS_Hidden: return TEXT("Hidden");
	case VIS_HitTestInvisible: return TEXT("HitTestInvisible");
	case VIS_SelfHitTestInvisible: return TEXT("SelfHitTestInvisible");
	// VIS_Visible has no case of its own and lands here, so a new value added without a case would
	// also read as "Visible".
	default: return TEXT("Visible");
	}
}
