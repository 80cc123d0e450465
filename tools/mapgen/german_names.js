// German names of the cities whose GeoNames name is not the one a German reader
// knows, keyed by GeoNames name and country code. Names that German uses as they
// are (Paris, Köln, Nairobi) need no entry. extract.js refuses entries for cities it
// did not choose, so that this table stays the list of names in use.
'use strict';

module.exports = {
  'Addis Ababa|ET': 'Addis Abeba',
  'Algiers|DZ': 'Algier',
  'Beijing|CN': 'Peking',
  'Cairo|EG': 'Kairo',
  'Cape Town|ZA': 'Kapstadt',
  'Guatemala City|GT': 'Guatemala-Stadt',
  'Havana|CU': 'Havanna',
  'Karachi|PK': 'Karatschi',
  'Khartoum|SD': 'Khartum',
  'Komsomolsk-on-Amur|RU': 'Komsomolsk am Amur',
  'Kyiv|UA': 'Kiew',
  'Mexico City|MX': 'Mexiko-Stadt',
  'Moscow|RU': 'Moskau',
  'Nay Pyi Taw|MM': 'Naypyidaw',
  'Neryungri|RU': 'Nerjungri',
  'New Delhi|IN': 'Neu-Delhi',
  'New York City|US': 'New York',
  'Novosibirsk|RU': 'Nowosibirsk',
  'Nur-Sultan|KZ': 'Astana',
  'Riyadh|SA': 'Riad',
  'Rome|IT': 'Rom',
  'Rostov-na-Donu|RU': 'Rostow am Don',
  'Saint Petersburg|RU': 'Sankt Petersburg',
  'Singapore|SG': 'Singapur',
  'Taipei|TW': 'Taipeh',
  'Tashkent|UZ': 'Taschkent',
  'Tehran|IR': 'Teheran',
  'Tirmiz|UZ': 'Termez',
  'Tokyo|JP': 'Tokio',
  'Tripoli|LY': 'Tripolis',
  'Vienna|AT': 'Wien',
  'Vorkuta|RU': 'Workuta',
  'Washington, D.C.|US': 'Washington',
  'Yakutsk|RU': 'Jakutsk',
  'Yuzhno-Sakhalinsk|RU': 'Juschno-Sachalinsk',
  'Århus|DK': 'Aarhus',
};
