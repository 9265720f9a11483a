#pragma once

#include "DocumentKind.h"

// The rows of the sales documents in the document editor.
namespace salesdoc {

const DocumentKind &quote();
const DocumentKind &contract();
const DocumentKind &sell();
const DocumentKind &returnSell();

} // namespace salesdoc
