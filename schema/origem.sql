/*
  Origin database schema (SQL dialect 3, character set WIN1252).

  The legacy tables the converter reads: customers, suppliers, brands, the two-level group
  table and products, with every column it reads. Texts are wider than the destination's
  columns so that the converter's cutting rules meet real data, and there are no keys: the
  legacy data may hold repeated codes, and the converter must cope with them.

  The script holds no CREATE DATABASE: run it with INPUT inside a script that has created (or
  connected to) a dialect-3 database, or apply it with  isql-fb -i schema/origem.sql FILE.
*/

/* Customers. */
CREATE TABLE VDCLIENTE (
    CODCLI          VARCHAR(20),
    RAZCLI          VARCHAR(100),
    NOMECLI         VARCHAR(100),
    ENDENT          VARCHAR(100),
    NUMENT          VARCHAR(20),
    BAIRENT         VARCHAR(60),
    CIDENT          VARCHAR(60),
    UFENT           VARCHAR(20),
    CEPENT          VARCHAR(20),
    CPFCLI          VARCHAR(20),
    CNPJCLI         VARCHAR(20),
    INSCCLI         VARCHAR(20),
    PESSOACLI       VARCHAR(1),
    DDDFONECOB      VARCHAR(5),
    FONECOB         VARCHAR(20),
    DDDFAXCOB       VARCHAR(5),
    FAXCOB          VARCHAR(20),
    ENDCOB          VARCHAR(100),
    BAIRCOB         VARCHAR(60),
    CIDCOB          VARCHAR(60),
    UFCOB           VARCHAR(20),
    CEPCOB          VARCHAR(20),
    EMAILCLI        VARCHAR(100),
    OBSCLI          VARCHAR(500)
);

/* Suppliers. */
CREATE TABLE CPFORNECED (
    CODFOR          VARCHAR(20),
    RAZFOR          VARCHAR(100),
    NOMEFOR         VARCHAR(100),
    CONTFOR         VARCHAR(60),
    ENDFOR          VARCHAR(100),
    NUMFOR          VARCHAR(20),
    BAIRFOR         VARCHAR(60),
    CIDFOR          VARCHAR(60),
    UFFOR           VARCHAR(20),
    CEPFOR          VARCHAR(20),
    CNPJFOR         VARCHAR(20),
    INSCFOR         VARCHAR(20),
    PESSOAFOR       VARCHAR(1),
    DDDFONEFOR      VARCHAR(5),
    FONEFOR         VARCHAR(20),
    DDDFAXFOR       VARCHAR(5),
    FAXFOR          VARCHAR(20),
    OBSFOR          VARCHAR(500),
    SITEFOR         VARCHAR(100),
    EMAILFOR        VARCHAR(200),
    ATIVOFOR        VARCHAR(5)
);

/* Brands; the code is text (codes such as MO occur). */
CREATE TABLE EQMARCA (
    CODMARCA        VARCHAR(10),
    DESCMARCA       VARCHAR(60)
);

/* Product groups: level 1 groups (code 0001), level 2 subgroups (parent code + two characters: 000107). */
CREATE TABLE EQGRUPO (
    CODGRUP         VARCHAR(10),
    NIVELGRUP       SMALLINT,
    DESCGRUP        VARCHAR(60)
);
/* Groups are looked up by code (a subgroup's parent); not unique, so odd legacy rows still load. */
CREATE INDEX IX_EQGRUPO_CODGRUP ON EQGRUPO (CODGRUP);

/* Products. The group code is the EQGRUPO code of the product's group or subgroup; the two
   prices come in the two numeric forms the legacy data holds (scaled and floating). */
CREATE TABLE EQPRODUTO (
    CODPROD         VARCHAR(20),
    REFPROD         VARCHAR(30),
    CODBARPROD      VARCHAR(20),
    DESCPROD        VARCHAR(100),
    CODGRUP         VARCHAR(10),
    CODUNID         VARCHAR(10),
    PRECOBASEPROD   NUMERIC(15,4),
    PRECOATACADO    DOUBLE PRECISION,
    CODMARCA        VARCHAR(10),
    CODFISC         VARCHAR(20)
);

COMMIT;
