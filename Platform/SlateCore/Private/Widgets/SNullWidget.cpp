/*
 * Creates the one shared placeholder widget that empty slots hold instead of null.
 */
#include "Widgets/SNullWidget.h"

namespace
{
	class SNullWidgetContent : public SWidget
	{
	public:
		SNullWidgetContent() { SetTypeOfWidget(TEXT("SNullWidget")); }
	};
}

TSharedRef<SWidget> SNullWidget::NullWidget = TSharedRef<SWidget>(new SNullWidgetContent());
