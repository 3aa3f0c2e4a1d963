// The global view instance; the view's data are the class's statics.
#include "foundation/Transformation.h"

constinit Transformation transformation;
