#pragma once

class SchemaCatalogue;

// Every table of Pelodrin, gathered from the subsystems.
const SchemaCatalogue &pelodrinSchema();
